#include "tests/support/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace zentrix::testing {

double MonotonicSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double ProcessCpuSeconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::size_t close = text.rfind(')');  // the command name may hold spaces
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    // Field 3 (state) is the first after the name; utime and stime are fields 14 and 15.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14) utime = std::stol(field);
        if (index == 15) stime = std::stol(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double StatusMegabytes(pid_t pid, const std::string& field) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(file, line)) {
        if (line.starts_with(field + ":")) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    return -1;
}

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Variables of the test's own environment that would make the program's run depend on
// where the test runs.
bool InheritedVariable(std::string_view name) {
    static constexpr std::string_view kDropped[] = {
        "LANG", "LANGUAGE", "TERM", "COLORTERM", "HOME", "COLUMNS", "LINES", "STY", "TMUX"};
    if (name.starts_with("LC_")) return false;
    return std::find(std::begin(kDropped), std::end(kDropped), name) == std::end(kDropped);
}

std::string MakeHome() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zentrix-e2e-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp");
    // All sound goes to ALSA's null device: the tests are silent on any machine.
    std::ofstream(pattern + "/.asoundrc") << "pcm.!default {\n    type null\n}\n";
    return pattern;
}

std::vector<std::string> BuildEnvironment(const PtyOptions& options, const std::string& home) {
    std::map<std::string, std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string_view text(*entry);
        std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) continue;
        std::string name(text.substr(0, equals));
        if (InheritedVariable(name)) env[name] = std::string(text.substr(equals + 1));
    }
    env["TERM"] = "xterm-256color";
    env["LANG"] = "C.UTF-8";
    env["HOME"] = home;
    for (const auto& [name, value] : options.env) {
        if (value.empty()) {
            env.erase(name);
        } else {
            env[name] = value;
        }
    }
    std::vector<std::string> out;
    for (const auto& [name, value] : env) out.push_back(name + "=" + value);
    return out;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& text : texts) out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

void SetFlags(int fd, int fdFlags, int statusFlags) {
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | fdFlags);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | statusFlags);
}

// What the stand-in shell reports on each change of the program's state.
struct StatusReport {
    int status = 0;         // as waitpid gives it
    double cpuSeconds = 0;  // user and system time the program used so far
};

// How the program is started: which signals it finds blocked, and whether it leads its own
// session instead of running as a job of the stand-in shell.
struct StartMode {
    bool sessionLeader = false;
    sigset_t blocked;
    sigset_t ignored;
};

// In the forked child: become the session leader that owns the terminal, start the program
// as a job in the foreground, and report each change of its state through `report`. Only
// async-signal-safe calls from here on.
[[noreturn]] void RunShell(int slave, int report, char** argv, char** envp, const StartMode& mode) {
    if (!mode.sessionLeader) {
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
    }
    // Like a shell that ignores hangups, it outlives its terminal to report on the program.
    signal(SIGHUP, SIG_IGN);
    pid_t program = fork();
    if (program == 0) {
        if (mode.sessionLeader) {
            setsid();
            ioctl(slave, TIOCSCTTY, 0);
        } else {
            setpgid(0, 0);
            signal(SIGTTOU, SIG_IGN);  // taking the foreground from the background would stop us
            tcsetpgrp(slave, getpid());
        }
        rlimit noCore{0, 0};  // SIGQUIT and crashes leave no core files behind
        setrlimit(RLIMIT_CORE, &noCore);
        for (int sig = 1; sig < NSIG; ++sig) {
            signal(sig, sigismember(&mode.ignored, sig) == 1 ? SIG_IGN : SIG_DFL);
        }
        sigprocmask(SIG_SETMASK, &mode.blocked, nullptr);
        dup2(slave, STDIN_FILENO);
        dup2(slave, STDOUT_FILENO);
        dup2(slave, STDERR_FILENO);
        if (slave > STDERR_FILENO) close(slave);
        close(report);
        execve(argv[0], argv, envp);
        static constexpr char kMessage[] = "pty_session: cannot start the program\n";
        [[maybe_unused]] ssize_t n = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
        _exit(127);
    }
    if (program < 0) _exit(1);
    // A session leader has its own process group already.
    if (!mode.sessionLeader) setpgid(program, program);
    close(slave);
    [[maybe_unused]] ssize_t n = write(report, &program, sizeof program);
    for (;;) {
        StatusReport state;
        rusage usage{};
        pid_t got = wait4(program, &state.status, WUNTRACED | WCONTINUED, &usage);
        if (got < 0) {
            if (errno == EINTR) continue;
            _exit(1);
        }
        state.cpuSeconds =
            static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
        n = write(report, &state, sizeof state);
        if (WIFEXITED(state.status) || WIFSIGNALED(state.status)) _exit(0);
    }
}

}  // namespace

std::vector<std::string> ZentrixCommand(const std::string& marker) {
    if (marker.empty()) return {ZENTRIX_BINARY};
    return {"/bin/sh", "-c", "printf '%s\\n' \"$1\"; exec \"$0\"", ZENTRIX_BINARY, marker};
}

PtySession::PtySession(const std::vector<std::string>& argv, const PtyOptions& options)
    : screen_(options.rows, options.cols) {
    try {
        Start(argv, options);
    } catch (...) {
        Stop();
        throw;
    }
}

void PtySession::Start(const std::vector<std::string>& argvIn, const PtyOptions& options) {
    home_ = MakeHome();
    std::vector<std::string> envTexts = BuildEnvironment(options, home_);
    std::vector<std::string> argvTexts = argvIn;
    std::vector<char*> envp = Pointers(envTexts);
    std::vector<char*> argv = Pointers(argvTexts);

    winsize size{};
    size.ws_col = static_cast<unsigned short>(options.cols);
    size.ws_row = static_cast<unsigned short>(options.rows);
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) Fail("openpty");
    SetFlags(master_, FD_CLOEXEC, O_NONBLOCK);
    SetFlags(slave_, FD_CLOEXEC, 0);
    if (tcgetattr(slave_, &initialTermios_) != 0) Fail("tcgetattr");

    StartMode mode;
    mode.sessionLeader = options.sessionLeader;
    sigemptyset(&mode.blocked);
    for (int sig : options.blockedSignals) sigaddset(&mode.blocked, sig);
    sigemptyset(&mode.ignored);
    for (int sig : options.ignoredSignals) sigaddset(&mode.ignored, sig);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) Fail("pipe2");
    startSeconds_ = MonotonicSeconds();
    shell_ = fork();
    if (shell_ < 0) Fail("fork");
    if (shell_ == 0) {
        close(master_);
        close(report[0]);
        RunShell(slave_, report[1], argv.data(), envp.data(), mode);
    }
    close(report[1]);
    statusPipe_ = report[0];

    pollfd p{statusPipe_, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0 || read(statusPipe_, &pid_, sizeof pid_) != sizeof pid_) {
        throw std::runtime_error("pty_session: the program did not start");
    }
    SetFlags(statusPipe_, 0, O_NONBLOCK);
}

PtySession::~PtySession() {
    Stop();
}

void PtySession::Stop() {
    if (pid_ > 0 && !exitStatus_) kill(pid_, SIGKILL);
    Reap();
    for (int* fd : {&master_, &slave_, &statusPipe_}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
    if (!home_.empty()) {
        std::remove((home_ + "/.asoundrc").c_str());
        rmdir(home_.c_str());
        home_.clear();
    }
}

void PtySession::Reap() {
    if (shell_ <= 0) return;
    double deadline = MonotonicSeconds() + 2.0;
    while (MonotonicSeconds() < deadline) {
        if (waitpid(shell_, nullptr, WNOHANG) != 0) {
            shell_ = -1;
            return;
        }
        usleep(5000);
    }
    kill(shell_, SIGKILL);
    waitpid(shell_, nullptr, 0);
    shell_ = -1;
}

double PtySession::ElapsedMs() const {
    return (MonotonicSeconds() - startSeconds_) * 1000.0;
}

void PtySession::ReadStatus() {
    for (;;) {
        StatusReport state;
        ssize_t n = read(statusPipe_, &state, sizeof state);
        if (n == 0) {  // the stand-in shell has gone
            close(statusPipe_);
            statusPipe_ = -1;
            return;
        }
        if (n != sizeof state) return;
        if (WIFSTOPPED(state.status)) {
            stopped_ = true;
        } else if (WIFCONTINUED(state.status)) {
            stopped_ = false;
        } else {
            stopped_ = false;
            exitStatus_ = state.status;
            cpuAtExit_ = state.cpuSeconds;
        }
    }
}

bool PtySession::ReadOnce(double timeoutMs) {
    // A negative descriptor is left out of the poll: a closed or paused terminal reads nothing.
    pollfd fds[2] = {{reading_ ? master_ : -1, POLLIN, 0}, {statusPipe_, POLLIN, 0}};
    int count = statusPipe_ >= 0 ? 2 : 1;
    // To the microsecond: a timeout in whole milliseconds would turn the last one of a wait
    // into a busy loop, or wake the reader just as the output it waits for comes.
    const double waitMs = std::max(0.0, timeoutMs);
    timespec limit{};
    limit.tv_sec = static_cast<time_t>(waitMs / 1000.0);
    limit.tv_nsec = static_cast<long>((waitMs - static_cast<double>(limit.tv_sec) * 1000.0) * 1e6);
    int ready = ppoll(fds, static_cast<nfds_t>(count), &limit, nullptr);
    if (ready <= 0) return false;
    if (count == 2 && fds[1].revents != 0) ReadStatus();
    bool got = false;
    if (fds[0].revents & POLLIN) {
        char buffer[65536];
        for (;;) {
            ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            auto size = static_cast<std::size_t>(n);
            reads_.push_back({ElapsedMs(), size});
            output_.append(buffer, size);
            screen_.Feed(std::string_view(buffer, size));
            got = true;
        }
        // A real terminal answers the program's queries.
        std::string replies = screen_.TakeReplies();
        if (!replies.empty()) Send(replies);
    }
    return got;
}

void PtySession::CloseTerminal() {
    if (master_ >= 0) close(master_);
    master_ = -1;
}

void PtySession::Pump(double ms) {
    double deadline = MonotonicSeconds() + ms / 1000.0;
    for (double left = ms; left > 0; left = (deadline - MonotonicSeconds()) * 1000.0) {
        ReadOnce(left);
    }
}

bool PtySession::WaitFor(const std::function<bool(const VtermScreen&)>& ready, double timeoutMs) {
    double deadline = MonotonicSeconds() + timeoutMs / 1000.0;
    while (!ready(screen_)) {
        double left = (deadline - MonotonicSeconds()) * 1000.0;
        if (left <= 0) return false;
        // One wait to the deadline: only output can make `ready` hold, and the program's end
        // wakes the poll through the status pipe.
        bool got = ReadOnce(left);
        if (!got && exitStatus_) {  // nothing more will come once the rest is read
            WaitQuiet(50, 500);
            return ready(screen_);
        }
    }
    return true;
}

bool PtySession::WaitQuiet(double quietMs, double timeoutMs) {
    double deadline = MonotonicSeconds() + timeoutMs / 1000.0;
    double quietSince = MonotonicSeconds();
    for (;;) {
        double now = MonotonicSeconds();
        if ((now - quietSince) * 1000.0 >= quietMs) return true;
        if (now >= deadline) return false;
        double wait = std::min(quietMs - (now - quietSince) * 1000.0, (deadline - now) * 1000.0);
        if (ReadOnce(wait)) quietSince = MonotonicSeconds();
    }
}

void PtySession::Send(std::string_view bytes) {
    double deadline = MonotonicSeconds() + 5.0;
    bool first = true;
    while (!bytes.empty()) {
        // Reads while writing: a program blocked on its own output reads no input.
        pollfd p{master_, static_cast<short>(POLLOUT | (reading_ ? POLLIN : 0)), 0};
        int left = static_cast<int>((deadline - MonotonicSeconds()) * 1000.0);
        if (left <= 0) throw std::runtime_error("pty_session: the program takes no input");
        if (poll(&p, 1, left) <= 0) continue;
        if (p.revents & POLLIN) ReadOnce(0);
        if (p.revents & POLLOUT) {
            if (first) sentAtMs_ = ElapsedMs();
            first = false;
            ssize_t n = write(master_, bytes.data(), bytes.size());
            if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
}

void PtySession::Type(std::string_view keys, double gapMs) {
    for (char key : keys) {
        Send(std::string_view(&key, 1));
        Pump(gapMs);
    }
}

void PtySession::Click(int col, int row, double holdMs) {
    std::string at = std::to_string(col) + ";" + std::to_string(row);
    Send("\x1b[<0;" + at + "M");
    Pump(holdMs);
    Send("\x1b[<0;" + at + "m");
}

void PtySession::Resize(int cols, int rows) {
    screen_.Resize(rows, cols);
    winsize size{};
    size.ws_col = static_cast<unsigned short>(cols);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH to the foreground job
}

void PtySession::Signal(int sig) {
    if (pid_ > 0 && !exitStatus_) kill(pid_, sig);
}

std::optional<int> PtySession::WaitExit(double timeoutMs) {
    double deadline = MonotonicSeconds() + timeoutMs / 1000.0;
    while (!exitStatus_) {
        double left = (deadline - MonotonicSeconds()) * 1000.0;
        if (left <= 0) return std::nullopt;
        ReadOnce(std::min(left, 50.0));
    }
    WaitQuiet(50, 1000);  // what the program wrote on its way out
    Reap();
    return exitStatus_;
}

bool PtySession::WaitStopped(double timeoutMs) {
    double deadline = MonotonicSeconds() + timeoutMs / 1000.0;
    while (!stopped_) {
        double left = (deadline - MonotonicSeconds()) * 1000.0;
        if (left <= 0 || exitStatus_) return false;
        ReadOnce(std::min(left, 50.0));
    }
    return true;
}

termios PtySession::Termios() const {
    termios now{};
    tcgetattr(slave_, &now);
    return now;
}

std::string PtySession::Dump() const {
    std::string out = "\n";
    for (int row = 0; row < screen_.Rows(); ++row) {
        char number[16];
        std::snprintf(number, sizeof number, "%2d|", row + 1);
        out += number + screen_.RowText(row) + "|\n";
    }
    TermCursor cursor = screen_.Cursor();
    out += "alternate screen " + std::to_string(screen_.AltScreen()) + ", cursor visible " +
           std::to_string(screen_.CursorVisible()) + " at row " + std::to_string(cursor.row + 1) +
           " col " + std::to_string(cursor.col + 1) + ", mouse mode " +
           std::to_string(screen_.MouseMode()) + ", " + std::to_string(output_.size()) +
           " bytes received";
    if (exitStatus_) out += ", ended with wait status " + std::to_string(*exitStatus_);
    if (stopped_) out += ", stopped";
    return out + "\n";
}

}  // namespace zentrix::testing
