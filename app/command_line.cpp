/*
 * Turns the arguments into one CommandLine request and, through AnswerCommandLine, acts on it.
 * ParseCommandLine drives getopt_long with no short options and only two long ones, and returns at
 * the first option it recognises. Rejected rebuilds getopt's error message in the program's own
 * words from optopt and the argument just read. AnswerCommandLine is the entry point: it returns
 * an exit code for help, version or a usage error, and returns nothing when the calculator should
 * start.
 */
#include "app/command_line.h"

#include <getopt.h>

#include <cstdio>
#include <string>
#include <utility>

#include "ui/version.h"

namespace zentrix {
namespace {

// Values outside the character range, so that they never match a short option letter.
enum : int { kHelpOption = 256, kVersionOption };

// The all-null entry ends the table, as getopt_long requires. A null flag pointer makes
// getopt_long return the fourth field itself.
constexpr option kLongOptions[] = {
    {"help", no_argument, nullptr, kHelpOption},
    {"version", no_argument, nullptr, kVersionOption},
    {nullptr, 0, nullptr, 0},
};

// Distinct from the 1 that AnswerCommandLine returns when writing to standard output fails.
constexpr int kUsageErrorCode = 2;

// opterr is 0, so getopt prints nothing and this prefix is the only place the program's name
// appears.
CommandLine UsageError(std::string message) {
    return {CommandLineRequest::kUsageError, "zentrix: " + std::move(message)};
}

// getopt_long has just returned '?' for argv[optind - 1] (or for a letter inside it).
CommandLine Rejected(char* argv[]) {
    // getopt_long has already moved optind past the rejected argument, so it sits one place back.
    const std::string argument = argv[optind - 1];
    // A known long option given a value (such as "--help=x" or "--vers=1") leaves its own value in
    // optopt. The text before '=' is what the user typed, abbreviation included.
    if (optopt == kHelpOption || optopt == kVersionOption) {
        return UsageError("option '" + argument.substr(0, argument.find('=')) +
                          "' takes no argument");
    }
    // With an empty short-option string every "-x" letter is unknown, and optopt holds that
    // letter: "-q" gives "invalid option -- 'q'". An unknown long option leaves optopt 0, so the
    // whole argument is quoted.
    if (optopt != 0) return UsageError(std::string("invalid option -- '") + char(optopt) + "'");
    return UsageError("unrecognized option '" + argument + "'");
}

}  // namespace

CommandLine ParseCommandLine(int argc, char* argv[]) {
    optind = 0;  // starts getopt afresh, whatever an earlier call left behind
    opterr = 0;  // the messages are ours, in the program's name
    for (;;) {
        // The empty short-option string means only kLongOptions match. A null longindex is used
        // because the returned value already identifies the option.
        switch (getopt_long(argc, argv, "", kLongOptions, nullptr)) {
            case -1:
                // getopt_long moves operands behind the options, and "--" also ends the scan here.
                // Any word left is refused: "zentrix foo" gives "extra operand 'foo'".
                if (optind < argc) {
                    return UsageError(std::string("extra operand '") + argv[optind] + "'");
                }
                // The default CommandLine is kRunCalculator with an empty error.
                return {};
            case kHelpOption:
                return {CommandLineRequest::kShowHelp, ""};
            case kVersionOption:
                return {CommandLineRequest::kShowVersion, ""};
            default:
                return Rejected(argv);
        }
    }
}

// Printed both for --help and below every usage error.
std::string UsageText() {
    return "Usage: zentrix [--help | --version]\n"
           "A desk calculator for the terminal: a keypad of 32 buttons, worked by the keys\n"
           "or the mouse, that computes to 60 significant digits. Without options it starts\n"
           "in the terminal, which must be at least 80 columns by 25 rows.\n"
           "\n"
           "Keys:\n"
           "  0-9 . ,        digits and the decimal point\n"
           "  + - * / ^ :    add, subtract, multiply, divide, power, remainder\n"
           "  Enter =        equals\n"
           "  % [ ] ! \\      percent, square, square root, factorial, change sign\n"
           "  m M r c        memory add, subtract, recall, clear\n"
           "  Delete         clear all        Backspace  delete the last character\n"
           "  s              sound on or off  ?          About\n"
           "  F1             shortcut panel   Escape     switch off\n"
           "  Ctrl+C         copy the value (also Ctrl+Insert); paste a number with the\n"
           "                 terminal's own paste\n"
           "A left click on a button presses it.\n"
           "\n"
           "Options:\n"
           "  --help     show this help and exit\n"
           "  --version  show the version and exit\n"
           "\n"
           "More in the manual: man zentrix\n";
}

std::string VersionText() {
    return "zentrix " + std::string(ProgramVersion()) + "\n";
}

std::optional<int> AnswerCommandLine(int argc, char* argv[]) {
    const CommandLine line = ParseCommandLine(argc, argv);
    switch (line.request) {
        case CommandLineRequest::kRunCalculator:
            return std::nullopt;
        case CommandLineRequest::kShowHelp:
            std::fputs(UsageText().c_str(), stdout);
            break;
        case CommandLineRequest::kShowVersion:
            std::fputs(VersionText().c_str(), stdout);
            break;
        case CommandLineRequest::kUsageError:
            // The error line comes first, then the full usage, both on standard error.
            std::fprintf(stderr, "%s\n%s", line.error.c_str(), UsageText().c_str());
            return kUsageErrorCode;
    }
    // A full disk or a closed pipe must not pass for success.
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace zentrix
