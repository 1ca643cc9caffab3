// Signals from outside: the terminating ones give the terminal back and end the program,
// a stop gives it back and stops, and a continue takes it again and repaints everything.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/syscall.h>

#include <fstream>
#include <string>

#include "tests/e2e/zentrix_screen.h"

namespace zentrix::testing {
namespace {

std::string SignalName(int sig) {
    if (sig >= SIGRTMIN && sig <= SIGRTMAX) return "RTMIN_" + std::to_string(sig - SIGRTMIN);
    const char* name = sigabbrev_np(sig);
    return name != nullptr ? name : std::to_string(sig);
}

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

// Every signal whose default action ends the program (SIGKILL cannot be caught).
INSTANTIATE_TEST_SUITE_P(Signals, TerminatingSignal,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2,
                                           SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPWR,
                                           SIGSTKFLT, SIGTRAP, SIGSYS, SIGIO, SIGRTMIN, SIGRTMAX),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return SignalName(info.param);
                         });

// Started with them ignored (nohup, a shell's background job), the ending signals stay
// ignored: the program answers a key after them as before.
TEST(Signals, ThoseIgnoredAtStartStayIgnored) {
    PtyOptions options;
    options.ignoredSignals = {SIGHUP, SIGINT, SIGUSR1, SIGRTMIN};
    PtySession zentrix(ZentrixCommand(), options);
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();
    for (int sig : options.ignoredSignals) zentrix.Signal(sig);
    zentrix.Type("7");
    EXPECT_TRUE(zentrix.WaitFor(DisplayShows("7"))) << zentrix.Dump();
    EXPECT_FALSE(zentrix.WaitExit(200).has_value()) << "a signal ignored at start ended it";
}

// Whether the program sits in a write to the terminal that does not return.
bool BlockedInWrite(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    return (file >> number) && number == SYS_write;
}

// Stops reading the terminal and makes the program write until its writes block: every
// resize repaints the whole screen.
bool BlockOutput(PtySession& zentrix) {
    zentrix.SetReading(false);
    double deadline = MonotonicSeconds() + 10.0;
    for (int i = 0; MonotonicSeconds() < deadline; ++i) {
        zentrix.Resize(i % 2 == 0 ? 81 : 80, 25);
        zentrix.Pump(20);
        if (BlockedInWrite(zentrix.Pid())) {
            zentrix.Pump(50);
            if (BlockedInWrite(zentrix.Pid())) return true;
        }
    }
    return false;
}

TEST(TerminalNotReading, EndingSignalsStillEndTheProgramWithinASecond) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        PtySession zentrix(ZentrixCommand());
        ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();
        ASSERT_TRUE(BlockOutput(zentrix)) << "the output never blocked" << zentrix.Dump();

        zentrix.Signal(sig);
        std::optional<int> status = zentrix.WaitExit(1000);
        ASSERT_TRUE(status.has_value()) << SignalName(sig) << " did not end the program in 1 s";
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == sig) << DescribeStatus(*status);
        // The screen cannot be given back to a terminal that reads nothing, the line
        // settings can.
        EXPECT_TRUE(zentrix.Termios().c_lflag & ICANON) << SignalName(sig);
        EXPECT_TRUE(zentrix.Termios().c_lflag & ECHO) << SignalName(sig);
    }
}

TEST(TerminalNotReading, AStopStillStopsAndTheProgramComesBackWhenTheTerminalReadsAgain) {
    PtySession zentrix(ZentrixCommand());
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();
    ASSERT_TRUE(BlockOutput(zentrix)) << "the output never blocked" << zentrix.Dump();

    zentrix.Signal(SIGTSTP);
    ASSERT_TRUE(zentrix.WaitStopped(1000)) << "not stopped within 1 s";
    EXPECT_TRUE(zentrix.Termios().c_lflag & ICANON);

    zentrix.SetReading(true);
    zentrix.Resize(80, 25);
    zentrix.Signal(SIGCONT);
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();
    zentrix.WaitQuiet();
    zentrix.Type("5");
    EXPECT_TRUE(zentrix.WaitFor(DisplayShows("5"))) << zentrix.Dump();
    ASSERT_NO_FATAL_FAILURE(EscapeEndsTheProgram(zentrix));
    EXPECT_FALSE(zentrix.Screen().AltScreen()) << zentrix.Dump();
    EXPECT_EQ(zentrix.Screen().MouseMode(), 0) << zentrix.Dump();
}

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
    ASSERT_NO_FATAL_FAILURE(EscapeEndsTheProgram(zentrix));
    ExpectTerminalRestored(zentrix, "hello");
}

// Started straight by a terminal or a multiplexer, the program's process group is orphaned:
// the kernel discards the stop, since nobody could continue it.
TEST(StopAndContinue, AStopThatDoesNotHappenTakesTheTerminalBackAndRepaints) {
    PtyOptions options;
    options.sessionLeader = true;
    PtySession zentrix(ZentrixCommand("hello"), options);
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();
    zentrix.Type("42");
    ASSERT_TRUE(zentrix.WaitFor(DisplayShows("42"))) << zentrix.Dump();
    zentrix.WaitQuiet();

    std::size_t before = zentrix.BytesReceived();
    zentrix.Signal(SIGTSTP);
    // The terminal was given back for the stop, then taken again and repainted.
    EXPECT_TRUE(zentrix.WaitFor([&](const VtermScreen& s) {
        std::string after = zentrix.Output().substr(before);
        std::size_t left = after.find("\x1b[?1049l");
        return left != std::string::npos && after.find("\x1b[?1049h", left) != std::string::npos &&
               s.AltScreen() && Display(s) == "42" && TextAt(s, 5, 22, 1) == "╔";
    })) << "not taken back after a discarded stop"
        << zentrix.Dump();
    EXPECT_FALSE(zentrix.Stopped());
    EXPECT_FALSE(zentrix.Termios().c_lflag & (ICANON | ECHO)) << "raw mode not taken again";
    EXPECT_NE(zentrix.Screen().MouseMode(), 0);

    zentrix.Type("+1=");
    EXPECT_TRUE(zentrix.WaitFor(DisplayShows("43"))) << zentrix.Dump();
    ASSERT_NO_FATAL_FAILURE(EscapeEndsTheProgram(zentrix));
    ExpectTerminalRestored(zentrix, "hello");
}

}  // namespace
}  // namespace zentrix::testing
