// The command line: what each argument list asks for, and the texts it answers with.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace zentrix {
namespace {

using Request = CommandLineRequest;

// error stays empty for every request but kUsageError.
struct Case {
    std::vector<std::string> args;  // after the program name
    Request request;
    std::string error;  // the whole message, for usage errors
};

// Builds argv as main gets it: the program name first, a null pointer at the end, and pointers
// into the strings of args, which outlive the call.
CommandLine Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "zentrix");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return ParseCommandLine(static_cast<int>(args.size()), argv.data());
}

// Long options may be shortened, and the first request wins, with everything after it ignored. An
// unknown option before --help is still an error. Short options and operands are refused, and "--"
// ends the options, so any argument after it is an operand.
TEST(CommandLine, EachArgumentListAsksForOneThing) {
    const Case cases[] = {
        {{}, Request::kRunCalculator, ""},
        {{"--"}, Request::kRunCalculator, ""},
        {{"--help"}, Request::kShowHelp, ""},
        {{"--version"}, Request::kShowVersion, ""},
        {{"--he"}, Request::kShowHelp, ""},
        {{"--vers"}, Request::kShowVersion, ""},
        {{"--help", "--version"}, Request::kShowHelp, ""},
        {{"--version", "--help"}, Request::kShowVersion, ""},
        {{"--version", "extra"}, Request::kShowVersion, ""},
        {{"--bogus"}, Request::kUsageError, "zentrix: unrecognized option '--bogus'"},
        {{"--help", "--bogus"}, Request::kShowHelp, ""},
        {{"--bogus", "--help"}, Request::kUsageError, "zentrix: unrecognized option '--bogus'"},
        {{"-h"}, Request::kUsageError, "zentrix: invalid option -- 'h'"},
        {{"-Vx"}, Request::kUsageError, "zentrix: invalid option -- 'V'"},
        {{"--help=yes"}, Request::kUsageError, "zentrix: option '--help' takes no argument"},
        {{"--vers=2"}, Request::kUsageError, "zentrix: option '--vers' takes no argument"},
        {{"7"}, Request::kUsageError, "zentrix: extra operand '7'"},
        {{"-"}, Request::kUsageError, "zentrix: extra operand '-'"},
        {{"--", "--help"}, Request::kUsageError, "zentrix: extra operand '--help'"},
        {{""}, Request::kUsageError, "zentrix: extra operand ''"},
    };
    for (const Case& c : cases) {
        std::ostringstream args;
        // Each argument is quoted in the failure message, so an empty argument can still be seen.
        for (const std::string& arg : c.args) args << " '" << arg << "'";
        // Parsed twice: a parse must not depend on what an earlier one left in getopt.
        for (int round = 0; round < 2; ++round) {
            const CommandLine line = Parse(c.args);
            EXPECT_EQ(line.request, c.request) << "zentrix" << args.str();
            EXPECT_EQ(line.error, c.error) << "zentrix" << args.str();
        }
    }
}

// The usage text must end in a newline and have no tabs. Every line must be shorter than 80
// columns and there must be fewer than 24 lines. It must name the options, the Escape key and the
// manual page.
TEST(CommandLine, UsageFitsAnEightyColumnTerminalAndPointsFurther) {
    const std::string usage = UsageText();
    ASSERT_FALSE(usage.empty());
    EXPECT_EQ(usage.back(), '\n');
    std::istringstream lines(usage);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        EXPECT_LT(line.size(), 80u) << line;
        EXPECT_EQ(line.find('\t'), std::string::npos) << line;
    }
    EXPECT_LT(count, 24) << "the usage scrolls off a 25-row terminal";
    for (const char* needed : {"Usage: zentrix", "--help", "--version", "Escape", "man zentrix"}) {
        EXPECT_NE(usage.find(needed), std::string::npos) << needed;
    }
}

}  // namespace
}  // namespace zentrix
