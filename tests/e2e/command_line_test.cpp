// --help, --version and wrong arguments, answered by the real program with and without a
// terminal: on the right stream, with the right exit code, and never taking the terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "tests/e2e/zentrix_screen.h"
#include "tests/support/captured_run.h"
#include "ui/version.h"

namespace zentrix::testing {
namespace {

std::string VersionLine() {
    return "zentrix " + std::string(ProgramVersion()) + "\n";
}

// A usage error prints the program name, the message and a newline, then the full usage text.
std::string UsageErrorText(const std::string& message) {
    return "zentrix: " + message + "\n" + UsageText();
}

// Without a terminal, answers go to stdout with exit code 0, and usage errors go to stderr with
// code 2. The --vers row shows that a shortened option is still read as --version.
TEST(CommandLine, WithoutATerminalAnswersOnTheRightStream) {
    struct Case {
        std::string arg;
        int code;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {"--help", 0, UsageText(), ""},
        {"--version", 0, VersionLine(), ""},
        {"--vers", 0, VersionLine(), ""},
        {"--bogus", 2, "", UsageErrorText("unrecognized option '--bogus'")},
        {"12", 2, "", UsageErrorText("extra operand '12'")},
    };
    for (const Case& c : cases) {
        CapturedRun run = RunCaptured({ZENTRIX_BINARY, c.arg});
        EXPECT_EQ(ExitCode(run), c.code) << c.arg << ": " << DescribeStatus(run.status);
        EXPECT_EQ(run.out, c.out) << c.arg;
        EXPECT_EQ(run.err, c.err) << c.arg;
    }
}

TEST(CommandLine, AnAnswerThatCannotBeWrittenIsNoSuccess) {
    for (const char* arg : {"--help", "--version"}) {
        // $0 and $1 carry the binary and the option into the shell script, and exec lets the
        // program's own status come back. /dev/full makes every write to stdout fail, so the
        // expected exit code is 1.
        CapturedRun run =
            RunCaptured({"/bin/sh", "-c", "exec \"$0\" \"$1\" >/dev/full", ZENTRIX_BINARY, arg});
        EXPECT_EQ(ExitCode(run), 1) << arg << ": " << DescribeStatus(run.status);
    }
}

// In a terminal, with the other stream thrown away: what shows came on the stream named.
TEST(CommandLine, InATerminalAnswersWithoutTakingIt) {
    struct Case {
        std::string arg;
        std::string discard;  // the stream that must stay silent
        int code;
        std::string firstRow;
    };
    const Case cases[] = {
        {"--help", "2", 0, "Usage: zentrix [--help | --version]"},
        {"--version", "2", 0, VersionLine().substr(0, VersionLine().size() - 1)},
        {"--bogus", "1", 2, "zentrix: unrecognized option '--bogus'"},
    };
    for (const Case& c : cases) {
        // discard is a file descriptor number, so 2>/dev/null leaves only stdout on the terminal
        // and 1>/dev/null leaves only stderr.
        const std::string script = "exec \"$0\" \"$1\" " + c.discard + ">/dev/null";
        PtySession session({"/bin/sh", "-c", script, ZENTRIX_BINARY, c.arg});
        std::optional<int> status = session.WaitExit();
        ASSERT_TRUE(status.has_value()) << c.arg << " still running" << session.Dump();
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == c.code)
            << c.arg << ": " << DescribeStatus(*status);
        const std::string row = session.Screen().RowText(0);
        // Trailing blanks are trimmed. A blank row gives npos plus one, which wraps to zero and
        // yields an empty string.
        EXPECT_EQ(row.substr(0, row.find_last_not_of(' ') + 1), c.firstRow) << session.Dump();
        // No escape byte in the output, together with unchanged line and input flags, shows the
        // program did not set up the terminal to give a help, version or error answer.
        EXPECT_EQ(session.Output().find('\x1b'), std::string::npos)
            << c.arg << ": escape sequences sent" << session.Dump();
        const termios& before = session.InitialTermios();
        const termios after = session.Termios();
        EXPECT_EQ(after.c_lflag, before.c_lflag) << c.arg << ": line settings changed";
        EXPECT_EQ(after.c_iflag, before.c_iflag) << c.arg << ": input settings changed";
    }
}

}  // namespace
}  // namespace zentrix::testing
