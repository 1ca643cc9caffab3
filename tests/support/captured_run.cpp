/*
 * Runs a program to its end in a forked child, with standard input on /dev/null and its output and
 * error on two pipes. The parent drains both pipes with poll until they close or the deadline
 * passes. It then waits for the child with WNOHANG until the same deadline, and kills it with
 * SIGKILL if it is still running. ExitCode turns the recorded wait status into an exit code, or
 * -1.
 */
#include "tests/support/captured_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/pty_session.h"

namespace zentrix::testing {
namespace {

// In the forked child: a session of its own (so no controlling terminal), the pipes as
// standard output and error, then the program.
[[noreturn]] void RunChild(const std::vector<std::string>& argv,
                           const std::map<std::string, std::string>& env, int out, int err) {
    setsid();
    int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    for (const auto& [name, value] : env) {
        if (value.empty()) {
            unsetenv(name.c_str());
        } else {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
    std::vector<char*> args;
    // execvp takes char* const*, hence the cast; the strings in argv outlive the call.
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // This is reached only when execvp fails. 127 is the shell's code for a command that cannot be
    // run, and _exit skips the stream flushes and atexit handlers the child copied from the
    // parent.
    _exit(127);
}

// Appends what is waiting on `fd`; false at its end.
bool Drain(int fd, std::string& into) {
    char buffer[4096];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) into.append(buffer, static_cast<std::size_t>(n));
    // A read of 0 (end of file) and a failed read both count as the pipe's end.
    return n > 0;
}

}  // namespace

CapturedRun RunCaptured(const std::vector<std::string>& argv,
                        const std::map<std::string, std::string>& env, double timeoutSeconds) {
    CapturedRun run;
    int out[2], err[2];
    // O_CLOEXEC keeps the pipe ends out of the started program. dup2 gives the standard
    // descriptors their own copies without that flag.
    if (pipe2(out, O_CLOEXEC) != 0) return run;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return run;
    }
    pid_t pid = fork();
    if (pid == 0) RunChild(argv, env, out[1], err[1]);
    // The parent's copies of the write ends are closed at once; otherwise they would keep the
    // pipes open and the reads would never see end of file.
    close(out[1]);
    close(err[1]);
    if (pid < 0) {
        close(out[0]);
        close(err[0]);
        return run;
    }

    // Both pipes are read until they close, so a large output never blocks the program.
    bool outOpen = true, errOpen = true;
    const double deadline = MonotonicSeconds() + timeoutSeconds;
    while ((outOpen || errOpen) && MonotonicSeconds() < deadline) {
        // poll ignores a descriptor of -1, so a pipe already at its end stays in the array but is
        // no longer watched.
        pollfd fds[2] = {{outOpen ? out[0] : -1, POLLIN, 0}, {errOpen ? err[0] : -1, POLLIN, 0}};
        // The 50 ms timeout lets the loop recheck the deadline; a timeout or an interrupted poll
        // just goes round again.
        if (poll(fds, 2, 50) <= 0) continue;
        // POLLHUP is checked too, since a closed pipe may report only the hang-up. The read then
        // returns 0 and marks the pipe closed.
        if (fds[0].revents & (POLLIN | POLLHUP)) outOpen = Drain(out[0], run.out);
        if (fds[1].revents & (POLLIN | POLLHUP)) errOpen = Drain(err[0], run.err);
    }
    close(out[0]);
    close(err[0]);
    int status = 0;
    pid_t got;
    while ((got = waitpid(pid, &status, WNOHANG)) == 0 && MonotonicSeconds() < deadline) {
        usleep(5000);
    }
    // When the child is still running at the deadline, it is killed and then reaped with a
    // blocking wait.
    if (got == 0) {
        run.timedOut = true;
        kill(pid, SIGKILL);
        got = waitpid(pid, &status, 0);
    }
    // status stays -1 when no wait for the child succeeded.
    if (got == pid) run.status = status;
    return run;
}

int ExitCode(const CapturedRun& run) {
    if (run.timedOut || run.status < 0 || !WIFEXITED(run.status)) return -1;
    return WEXITSTATUS(run.status);
}

}  // namespace zentrix::testing
