// The program started the wrong way, and fed garbage: it refuses clearly or survives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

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

}  // namespace
}  // namespace zentrix::testing
