// A program run to its end without a terminal: no controlling terminal, standard input from
// /dev/null, standard output and standard error each caught in full.
//
//   CapturedRun run = RunCaptured({ZENTRIX_BINARY, "--version"});
//   EXPECT_EQ(run.status, ...);  // as waitpid gives it
#pragma once

#include <map>
#include <string>
#include <vector>

namespace zentrix::testing {

struct CapturedRun {
    int status = -1;        // the wait status; -1 when the program could not be waited for
    bool timedOut = false;  // killed at the deadline
    std::string out;
    std::string err;
};

// Runs argv[0] (searched in PATH when it has no "/") with the test's environment plus `env`
// (an empty value removes a variable), and waits for it at most `timeoutSeconds`.
CapturedRun RunCaptured(const std::vector<std::string>& argv,
                        const std::map<std::string, std::string>& env = {},
                        double timeoutSeconds = 10);

// The exit code of a run that exited, or -1 (killed, timed out, never started).
int ExitCode(const CapturedRun& run);

}  // namespace zentrix::testing
