// How the console takes the terminal: the program's modes go out with the first frame, in
// one write, and the terminal is given back as it was found whenever the program ends.
#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/renderer.h"
#include "platform/terminal_query.h"
#include "tests/support/fake_backend.h"
#include "tests/support/vterm_screen.h"

namespace zentrix {
namespace {

using testing::FakeBackend;
using testing::ProgramExited;
using testing::VtermScreen;

// Where the terminal is asked about its colours, the modes must go before the question,
// so that a terminal which shows the question shows it on the program's own screen.
TEST(ConsoleStart, FirstFrameGoesOutInOneWriteWithTheModes) {
    for (bool ask : {false, true}) {
        SCOPED_TRACE(ask ? "asking the terminal's colours" : "colours known");
        FakeBackend backend;
        TerminalTraits traits;
        traits.askColors = ask;
        const std::string enter = EnterModesSequence(traits, true);
        const std::string leave = LeaveModesSequence(traits);
        StartConsole(backend, traits);
        if (ask) {
            EXPECT_EQ(backend.Output(), enter + std::string(kColorQuery));
            EXPECT_EQ(backend.LeaveModes(), leave);
        } else {
            EXPECT_EQ(backend.Writes(), 0);
            // Ending now gives back modes that were never sent: they go out first.
            EXPECT_EQ(backend.LeaveModes(), enter + leave);
        }
        const std::string beforeFrame = backend.TakeOutput();
        const int writesBeforeFrame = backend.Writes();

        SetCursor(3, 5);
        PutText("42");
        PresentScreen();
        const std::string frame = backend.TakeOutput();
        EXPECT_EQ(backend.Writes(), writesBeforeFrame + 1);
        EXPECT_EQ(frame.rfind(enter, 0) == 0, !ask) << "the modes lead the frame only when unsent";
        EXPECT_EQ(backend.EnterModes(), enter);
        EXPECT_EQ(backend.LeaveModes(), leave);

        VtermScreen term(25, 80);
        term.Feed(beforeFrame + frame);
        EXPECT_TRUE(term.AltScreen());
        EXPECT_EQ(term.Text(2, 4, 2), "42");

        PutText("7");
        PresentScreen();
        EXPECT_EQ(backend.Output().find(enter), std::string::npos) << "the modes went out twice";
    }
}

TEST(ConsoleStart, EndingBeforeTheFirstFrameLeavesTheUsersScreenAsItWas) {
    FakeBackend backend;
    TerminalTraits traits;
    StartConsole(backend, traits);
    int code = -1;
    try {
        EndProgram(3);
    } catch (const ProgramExited& exited) {
        code = exited.code;
    }
    EXPECT_EQ(code, 3);
    EXPECT_EQ(backend.Output(), "");

    VtermScreen term(25, 80);
    term.Feed("user's prompt $ ");
    term.Feed(backend.Output() + backend.LeaveModes());  // what the terminal backend sends
    EXPECT_FALSE(term.AltScreen());
    EXPECT_TRUE(term.CursorVisible());
    EXPECT_EQ(term.Text(0, 0, 16), "user's prompt $ ");
}

}  // namespace
}  // namespace zentrix
