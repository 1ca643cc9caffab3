// The program started the wrong way, and fed garbage: it refuses clearly or survives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/random_input.h"
#include "tests/e2e/zentrix_screen.h"

namespace zentrix::testing {
namespace {

TEST(Process, WithoutATerminalOneLineOnStandardErrorAndCodeOne) {
    int out[2], err[2];
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(err, O_CLOEXEC), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setsid();  // no controlling terminal either
        int null = open("/dev/null", O_RDONLY);
        dup2(null, STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        execl(ZENTRIX_BINARY, ZENTRIX_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    close(err[1]);

    std::string stdoutText, stderrText;
    int status = 0;
    bool ended = false;
    double deadline = MonotonicSeconds() + 5.0;
    while (MonotonicSeconds() < deadline) {
        pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
        poll(fds, 2, 20);
        char buffer[4096];
        ssize_t n;
        if ((fds[0].revents & POLLIN) && (n = read(out[0], buffer, sizeof buffer)) > 0) {
            stdoutText.append(buffer, static_cast<std::size_t>(n));
        }
        if ((fds[1].revents & POLLIN) && (n = read(err[0], buffer, sizeof buffer)) > 0) {
            stderrText.append(buffer, static_cast<std::size_t>(n));
        }
        if (!ended && waitpid(pid, &status, WNOHANG) == pid) ended = true;
        if (ended && !(fds[0].revents & POLLIN) && !(fds[1].revents & POLLIN)) break;
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    close(out[0]);
    close(err[0]);

    ASSERT_TRUE(ended) << "still running without a terminal";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << DescribeStatus(status);
    EXPECT_EQ(stdoutText, "") << "nothing belongs on standard output";
    ASSERT_FALSE(stderrText.empty());
    EXPECT_EQ(stderrText.find('\n'), stderrText.size() - 1) << "not one line: " << stderrText;
    EXPECT_EQ(stderrText.find('\x1b'), std::string::npos) << "escape codes in: " << stderrText;
    EXPECT_GT(stderrText.size(), 10u) << "not a message: " << stderrText;
}

TEST(Process, SurvivesAFloodOfRandomBytesAndStillAnswers) {
    PtySession zentrix(ZentrixCommand());
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();

    // In pieces, so that keys keep arriving while the program works (each key it takes
    // discards what is waiting behind it).
    std::string flood = RandomInput(200 * 1024, 20240611);
    std::size_t before = zentrix.BytesReceived();
    constexpr std::size_t kPiece = 2048;
    for (std::size_t at = 0; at < flood.size();) {
        std::size_t end = std::min(flood.size(), at + kPiece);
        while (end < flood.size() && flood[end - 1] == '\x1b') ++end;  // keep ESC [ together
        zentrix.Send(std::string_view(flood).substr(at, end - at));
        zentrix.Pump(10);
        at = end;
    }
    ASSERT_FALSE(zentrix.WaitExit(0).has_value()) << "ended by the flood" << zentrix.Dump();
    EXPECT_GT(zentrix.BytesReceived(), before) << "the flood drew nothing: did it arrive?";
    zentrix.Send(kFloodEnd);
    // An error message (about 2 s, silent) may still be running and would swallow keys.
    zentrix.WaitQuiet(2200, 20000);
    ASSERT_FALSE(zentrix.WaitExit(0).has_value()) << "ended by the flood" << zentrix.Dump();

    zentrix.Send(kDelete);
    ASSERT_TRUE(zentrix.WaitFor(DisplayShows("0"))) << zentrix.Dump();
    zentrix.Pump(150);
    zentrix.Type("5");
    EXPECT_TRUE(zentrix.WaitFor(DisplayShows("5"))) << zentrix.Dump();
    EXPECT_EQ(TextAt(zentrix.Screen(), 5, 22, 1), "╔") << zentrix.Dump();
}

// The state letter of a process (R, S, T, Z, ...), or 0 when it is gone.
char ProcessState(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? '\0' : text[close + 2];
}

// The terminal closes while the hangup signal cannot reach the program (blocked here; a
// shell that ignores it, or nohup, has the same effect).
TEST(Process, ATerminalThatGoesAwayEndsTheProgramWithoutSpinning) {
    PtyOptions options;
    options.blockedSignals = {SIGHUP};
    PtySession zentrix(ZentrixCommand(), options);
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();
    zentrix.WaitQuiet();
    double cpuBefore = ProcessCpuSeconds(zentrix.Pid());

    zentrix.CloseTerminal();
    std::optional<int> status = zentrix.WaitExit(1000);
    ASSERT_TRUE(status.has_value()) << "still running 1 s after its terminal went away";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << DescribeStatus(*status);
    EXPECT_LT(*zentrix.CpuSecondsAtExit() - cpuBefore, 0.25) << "CPU seconds after the hangup";
}

// A job-control shell starts the program in the background; it is stopped when it tries to
// set up the terminal, and comes up when the shell brings it to the foreground.
TEST(Process, StartedInTheBackgroundItComesUpInTheForeground) {
    PtySession shell({"/bin/sh", "-c", "set -m; \"$0\" & echo \"job $!\"; read go; fg >/dev/null",
                      ZENTRIX_BINARY});
    pid_t pid = 0;
    ASSERT_TRUE(shell.WaitFor([&](const VtermScreen& s) {
        if (s.Cursor().row < 1 || !s.RowText(0).starts_with("job ")) return false;
        pid = std::atoi(s.RowText(0).c_str() + 4);
        return pid > 0;
    })) << shell.Dump();
    double deadline = MonotonicSeconds() + 5.0;
    while (ProcessState(pid) != 'T' && MonotonicSeconds() < deadline) shell.Pump(10);
    ASSERT_EQ(ProcessState(pid), 'T') << "not stopped in the background" << shell.Dump();
    EXPECT_FALSE(shell.Screen().AltScreen()) << "drew from the background" << shell.Dump();

    shell.Send("\r");  // the shell goes on: fg
    ASSERT_TRUE(shell.WaitFor(FrameDrawn())) << shell.Dump();
    EXPECT_FALSE(shell.Termios().c_lflag & (ICANON | ECHO)) << "terminal left in line mode";
    shell.Type("5");
    EXPECT_TRUE(shell.WaitFor(DisplayShows("5"))) << shell.Dump();
    ASSERT_NO_FATAL_FAILURE(EscapeEndsTheProgram(shell));
    EXPECT_FALSE(shell.Screen().AltScreen()) << shell.Dump();
    EXPECT_TRUE(shell.Termios().c_lflag & ICANON);
}

// `(zentrix </dev/tty &)` in an interactive shell: the subshell ends at once, and the
// program is left in a background process group that nobody can bring to the foreground.
// It starts only once the shell has taken the terminal back (its process group, field 5 of
// /proc/PID/stat, is no longer the terminal's foreground group, field 8), as it would on a
// loaded machine.
TEST(Process, StartedWhereItCannotOwnTheTerminalOneLineAndCodeOne) {
    PtySession shell({"/bin/sh", "-c",
                      "set -m; (sh -c 'i=0; while read -r s </proc/$$/stat; set -- $s; "
                      "[ \"$5\" = \"$8\" ] && [ $i -lt 200000 ]; do i=$((i+1)); done; "
                      "\"$0\"; echo \"exit $?\"' \"$0\" </dev/tty &); read go",
                      ZENTRIX_BINARY});
    int exitRow = -1;
    ASSERT_TRUE(shell.WaitFor([&](const VtermScreen& s) {
        for (int row = 0; row < s.Rows(); ++row) {
            if (s.RowText(row).starts_with("exit ")) exitRow = row;
        }
        return exitRow >= 0;
    })) << shell.Dump();
    const VtermScreen& screen = shell.Screen();
    EXPECT_EQ(screen.RowText(exitRow).substr(0, 6), "exit 1") << shell.Dump();
    ASSERT_GE(exitRow, 1) << shell.Dump();
    EXPECT_TRUE(screen.RowText(exitRow - 1).starts_with("zentrix: ")) << shell.Dump();
    EXPECT_TRUE(exitRow == 1 ||
                screen.RowText(exitRow - 2).find_first_not_of(' ') == std::string::npos)
        << "not one line" << shell.Dump();
    EXPECT_EQ(shell.Output().find("\x1b[?1049h"), std::string::npos) << "drew over the shell";
    EXPECT_EQ(shell.Output().find("\x1b[?1000h"), std::string::npos) << "turned the mouse on";
    EXPECT_TRUE(shell.Termios().c_lflag & ICANON);
    shell.Send("\r");
    EXPECT_TRUE(shell.WaitExit().has_value()) << shell.Dump();
}

TEST(Process, AFloodOfSeveralMegabytesCostsLittleMemoryAndTheProgramStillAnswers) {
    PtySession zentrix(ZentrixCommand("hello"));
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();
    zentrix.WaitQuiet();
    double rssBefore = StatusMegabytes(zentrix.Pid(), "VmRSS");

    constexpr std::size_t kPiece = 64 * 1024;
    std::string flood = RandomInput(4 * 1024 * 1024, 77);
    for (std::size_t at = 0; at < flood.size();) {
        std::size_t end = std::min(flood.size(), at + kPiece);
        while (end < flood.size() && flood[end - 1] == '\x1b') ++end;  // keep ESC [ together
        zentrix.Send(std::string_view(flood).substr(at, end - at));
        at = end;
    }
    zentrix.Send(kFloodEnd);
    // An error message (about 2 s, silent) may still be running and would swallow keys.
    zentrix.WaitQuiet(2200, 20000);
    ASSERT_FALSE(zentrix.WaitExit(0).has_value()) << "ended by the flood" << zentrix.Dump();
    EXPECT_LT(StatusMegabytes(zentrix.Pid(), "VmHWM") - rssBefore, 4.0)
        << "megabytes of peak memory the flood added";

    zentrix.Send(kDelete);
    ASSERT_TRUE(zentrix.WaitFor(DisplayShows("0"))) << zentrix.Dump();
    zentrix.Pump(150);
    zentrix.Type("5");
    EXPECT_TRUE(zentrix.WaitFor(DisplayShows("5"))) << zentrix.Dump();
    ASSERT_NO_FATAL_FAILURE(EscapeEndsTheProgram(zentrix));
    ExpectTerminalRestored(zentrix, "hello");
}

}  // namespace
}  // namespace zentrix::testing
