// Signals from outside: the terminating ones give the terminal back and end the program,
// a stop gives it back and stops, and a continue takes it again and repaints everything.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>

#include <string>

#include "tests/e2e/zentrix_screen.h"

namespace zentrix::testing {
namespace {

class TerminatingSignal : public ::testing::TestWithParam<int> {};

TEST_P(TerminatingSignal, RestoresTheTerminalAndEnds) {
    const int sig = GetParam();
    PtySession zentrix(ZentrixCommand("hello"));
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();

    zentrix.Signal(sig);
    std::optional<int> status = zentrix.WaitExit();
    ASSERT_TRUE(status.has_value())
        << strsignal(sig) << " did not end the program" << zentrix.Dump();
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == sig)
        << strsignal(sig) << ": " << DescribeStatus(*status);
    ExpectTerminalRestored(zentrix, "hello");
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminatingSignal,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

TEST(StopAndContinue, StopRestoresTheTerminalAndContinueRepaintsEverything) {
    PtySession zentrix(ZentrixCommand("hello"));
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();
    zentrix.Type("42");
    ASSERT_TRUE(zentrix.WaitFor(DisplayShows("42"))) << zentrix.Dump();

    zentrix.Signal(SIGTSTP);
    ASSERT_TRUE(zentrix.WaitStopped()) << "not stopped by SIGTSTP" << zentrix.Dump();
    zentrix.WaitQuiet();
    VtermScreen& screen = zentrix.Screen();
    EXPECT_FALSE(screen.AltScreen()) << zentrix.Dump();
    EXPECT_TRUE(screen.CursorVisible()) << zentrix.Dump();
    EXPECT_EQ(screen.MouseMode(), 0) << zentrix.Dump();
    EXPECT_EQ(screen.RowText(0).substr(0, 5), "hello") << zentrix.Dump();
    EXPECT_TRUE(zentrix.Termios().c_lflag & ICANON) << "line settings not given back on stop";
    EXPECT_TRUE(zentrix.Termios().c_lflag & ECHO) << "echo not given back on stop";

    // Forget what the alternate screen showed, so only a full repaint can bring it back.
    screen.Feed("\x1b[?1049h\x1b[0m\x1b[2J\x1b[?1049l");
    std::size_t resumedAt = zentrix.BytesReceived();
    zentrix.Signal(SIGCONT);
    EXPECT_TRUE(zentrix.WaitFor([](const VtermScreen& s) {
        return s.AltScreen() && Display(s) == "42" && TextAt(s, 5, 22, 1) == "╔" &&
               TextAt(s, 19, 53, 3) == " ? " && TextAt(s, 11, 53, 3) == "OFF";
    })) << "not repainted after SIGCONT"
        << zentrix.Dump();
    EXPECT_FALSE(screen.CursorVisible());
    EXPECT_NE(screen.MouseMode(), 0);
    EXPECT_FALSE(zentrix.Termios().c_lflag & (ICANON | ECHO)) << "raw mode not taken again";
    // Entering the alternate screen a second time while on it saves the alternate screen's
    // cursor (hidden) as the one to restore at exit, in terminals that keep visibility with
    // the saved cursor.
    zentrix.WaitQuiet();
    std::string resumed = zentrix.Output().substr(resumedAt);
    std::size_t entries = 0;
    for (std::size_t at = resumed.find("\x1b[?1049h"); at != std::string::npos;
         at = resumed.find("\x1b[?1049h", at + 1)) {
        ++entries;
    }
    EXPECT_EQ(entries, 1u) << "the alternate screen entered more than once on SIGCONT";

    // Still working, and still ends cleanly.
    zentrix.Type("+1=");
    EXPECT_TRUE(zentrix.WaitFor(DisplayShows("43"))) << zentrix.Dump();
    zentrix.Send(kEscape);
    std::optional<int> status = zentrix.WaitExit();
    ASSERT_TRUE(status.has_value()) << zentrix.Dump();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(*status);
    ExpectTerminalRestored(zentrix, "hello");
}

}  // namespace
}  // namespace zentrix::testing
