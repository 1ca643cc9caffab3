// The command line: no arguments run the calculator; --help and --version answer on
// standard output without needing a terminal; anything else is a usage error (code 2).
#pragma once

#include <optional>
#include <string>

namespace zentrix {

enum class CommandLineRequest { kRunCalculator, kShowHelp, kShowVersion, kUsageError };

struct CommandLine {
    CommandLineRequest request = CommandLineRequest::kRunCalculator;
    std::string error;  // for kUsageError: one line naming the wrong argument
};

// GNU conventions: long options may be abbreviated (--vers), "--" ends the options, and
// the first of --help and --version wins. `argv` may be reordered, as getopt does.
CommandLine ParseCommandLine(int argc, char* argv[]);

std::string UsageText();
std::string VersionText();

// Prints what the command line asks for and returns the exit code, or nothing when the
// calculator is to run.
std::optional<int> AnswerCommandLine(int argc, char* argv[]);

}  // namespace zentrix
