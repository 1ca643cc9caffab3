#include "platform/linux/terminal_backend.h"

#include <fcntl.h>
#include <gpm.h>
#include <linux/kd.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/linux/tone_output.h"

namespace zentrix {
namespace {

// How long a signal handler keeps offering bytes to a terminal that takes none: one that
// has stopped reading must not keep the program from ending or stopping.
constexpr int kHandlerStallMs = 200;
constexpr int kHandlerWriteMs = 400;

// The exit code when the terminal has gone away under the program (a closed window or
// connection whose hangup signal did not reach it).
constexpr int kExitTerminalGone = 1;

// How long before the end of a pause the program stops sleeping and watches the clock
// instead: more than the kernel takes to wake a sleeping thread nineteen times in twenty.
constexpr double kWakeMarginSeconds = 0.0002;

constexpr char kNotForeground[] =
    "zentrix: the terminal belongs to another job; run zentrix in the foreground";

// The text of an errno value. strerror_r (GNU form), since the sound thread may be describing
// an error of its own at the same moment.
std::string ErrorText(int error) {
    char buffer[128];
    return strerror_r(error, buffer, sizeof buffer);
}

// Signals whose default action ends the program: each gives the terminal back first.
constexpr int kEndingSignals[] = {SIGINT,    SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,
                                  SIGALRM,   SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPWR,
                                  SIGSTKFLT, SIGTRAP,   SIGSYS,  SIGIO};
// Faults: the terminal is given back as far as that is still safe.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything a signal handler needs, prepared in advance: handlers may only make
// async-signal-safe calls, so the restore bytes live in fixed buffers.
struct SignalShared {
    int tty = -1;
    int wakeWrite = -1;
    termios saved{};
    termios raw{};
    volatile sig_atomic_t rawActive = 0;
    char leave[512] = {};
    std::size_t leaveLength = 0;
    char enter[512] = {};
    std::size_t enterLength = 0;
    volatile sig_atomic_t enterUnsent = 0;  // the tail of `enter` a handler could not send
    volatile sig_atomic_t resized = 0;
    volatile sig_atomic_t resumed = 0;
    volatile sig_atomic_t continued = 0;    // counts the continue signals
    volatile sig_atomic_t consoleTone = 0;  // the Linux console speaker may be sounding
};
SignalShared shared;

// Safe inside a signal handler.
double MonotonicSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Blocking write of everything; false when the terminal refuses it (gone, hung up).
bool WriteAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        ssize_t n = write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {  // a signal handler had the terminal non-blocking just now
                pollfd p{fd, POLLOUT, 0};
                poll(&p, 1, 100);
                continue;
            }
            return false;
        }
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

// Safe inside a signal handler: writes what the terminal takes before it stalls for
// kHandlerStallMs or kHandlerWriteMs have passed. Returns the number of bytes written.
std::size_t WriteWithinLimits(int fd, const char* data, std::size_t length) {
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0) return 0;
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    double deadline = MonotonicSeconds() + kHandlerWriteMs / 1000.0;
    std::size_t written = 0;
    while (written < length) {
        ssize_t n = write(fd, data + written, length - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) break;
        double left = (deadline - MonotonicSeconds()) * 1000.0;
        if (left <= 0) break;
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, static_cast<int>(std::min<double>(left, kHandlerStallMs)) + 1) == 0) break;
    }
    fcntl(fd, F_SETFL, flags);
    return written;
}

// Terminal settings calls, made again when a signal interrupts them. Safe inside a signal
// handler. TCSANOW, not a draining mode, wherever the terminal may have stopped reading:
// draining would wait for it for ever.
bool GetSettings(int fd, termios& settings) {
    int result;
    do result = tcgetattr(fd, &settings);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

bool SetSettings(int fd, int when, const termios& settings) {
    int result;
    do result = tcsetattr(fd, when, &settings);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

// Mouse reports and keys the program did not read must not reach the shell.
void DiscardInput(int fd) {
    int result;
    do result = tcflush(fd, TCIFLUSH);
    while (result != 0 && errno == EINTR);
}

// Safe inside a signal handler, which must not wait for a terminal that stopped reading.
// The program's own exit waits for a slow terminal: the user is reading it.
void RestoreTerminal(bool fromHandler) {
    int saved = errno;
    if (shared.consoleTone) ioctl(shared.tty, KIOCSOUND, 0);
    if (fromHandler) {
        WriteWithinLimits(shared.tty, shared.leave, shared.leaveLength);
    } else {
        WriteAll(shared.tty, shared.leave, shared.leaveLength);
    }
    if (shared.rawActive) {
        SetSettings(shared.tty, TCSANOW, shared.saved);
        DiscardInput(shared.tty);
    }
    errno = saved;
}

// Safe inside a signal handler. What the terminal does not take now, the program sends
// before its next frame.
void EnterProgramModes() {
    int saved = errno;
    if (shared.rawActive) {
        SetSettings(shared.tty, TCSANOW, shared.raw);
        DiscardInput(shared.tty);
    }
    std::size_t sent = WriteWithinLimits(shared.tty, shared.enter, shared.enterLength);
    shared.enterUnsent = static_cast<sig_atomic_t>(shared.enterLength - sent);
    errno = saved;
}

void Wake() {
    int saved = errno;
    char byte = 1;
    [[maybe_unused]] ssize_t n = write(shared.wakeWrite, &byte, 1);
    errno = saved;
}

void UnblockSignal(int sig) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

struct sigaction HandlerAction(void (*handler)(int), int flags) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sa.sa_flags = flags;
    sigemptyset(&sa.sa_mask);
    return sa;
}

void Install(int sig, void (*handler)(int), int flags = 0) {
    const struct sigaction sa = HandlerAction(handler, flags);
    sigaction(sig, &sa, nullptr);
}

void OnTerminate(int sig) {
    RestoreTerminal(true);
    signal(sig, SIG_DFL);
    raise(sig);
}

void OnStop(int sig) {
    RestoreTerminal(true);
    sig_atomic_t continuedBefore = shared.continued;
    signal(sig, SIG_DFL);
    UnblockSignal(sig);
    raise(sig);
    // Continued, and SIGCONT's handler has taken the terminal again. Or the kernel has
    // discarded the stop (the process group is orphaned: nobody could continue it), and
    // the program goes on running: it must not do so in a terminal it gave back.
    if (shared.continued == continuedBefore) {
        EnterProgramModes();
        shared.resumed = 1;
        Wake();
    }
    Install(sig, OnStop);
}

void OnContinue(int) {
    // Also reached after SIGSTOP, which cannot be caught: take the terminal again.
    shared.continued = shared.continued + 1;
    EnterProgramModes();
    shared.resumed = 1;
    Wake();
}

void OnResize(int) {
    shared.resized = 1;
    Wake();
}

// A signal the program was started with ignored stays ignored (nohup, the background
// jobs of a shell without job control): it could not have ended the program either. One call
// installs the handler and tells what was there; an ignored signal gets its old action back.
void InstallUnlessIgnored(int sig, void (*handler)(int), int flags = 0) {
    const struct sigaction sa = HandlerAction(handler, flags);
    struct sigaction old {};
    if (sigaction(sig, &sa, &old) == 0 && old.sa_handler == SIG_IGN) sigaction(sig, &old, nullptr);
}

// With every signal held back meanwhile: one that comes while a handler briefly stands in
// for an ignored signal waits, and is then dropped, as it would have been.
void InstallSignalHandlers() {
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    for (int sig : kEndingSignals) InstallUnlessIgnored(sig, OnTerminate, SA_RESETHAND);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) {
        InstallUnlessIgnored(sig, OnTerminate, SA_RESETHAND);
    }
    for (int sig : kFaultSignals) Install(sig, OnTerminate, SA_RESETHAND);
    InstallUnlessIgnored(SIGTSTP, OnStop);
    Install(SIGCONT, OnContinue);
    Install(SIGWINCH, OnResize);
    Install(SIGPIPE, SIG_IGN);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

// Raw mode, once the terminal is ours. Started in the background of a job-control shell,
// the first attempt stops the program (SIGTTOU) until the user brings it to the
// foreground; the interrupted call is then made again. An orphaned background job gets
// EIO instead: nobody would ever bring it to the foreground.
bool TakeTerminal(int tty, std::string& error) {
    shared.rawActive = 1;  // from here on a signal gives the saved settings back
    if (!SetSettings(tty, TCSAFLUSH, shared.raw)) {
        int cause = errno;
        shared.rawActive = 0;
        error = cause == EIO
                    ? kNotForeground
                    : std::string("zentrix: cannot set up the terminal: ") + ErrorText(cause);
        return false;
    }
    // With SIGTTOU ignored or blocked, a background job may change the settings, but the
    // screen and the keys belong to the foreground job.
    if (tcgetpgrp(tty) != getpgrp()) {
        SetSettings(tty, TCSANOW, shared.saved);
        shared.rawActive = 0;
        error = kNotForeground;
        return false;
    }
    return true;
}

class TerminalBackend final : public Backend {
  public:
    TerminalBackend(int tty, int wakeRead, bool linuxConsole)
        : tty_(tty), wakeRead_(wakeRead), linuxConsole_(linuxConsole) {
        if (linuxConsole_) OpenGpm();
    }

    ~TerminalBackend() override {
        tone_.reset();
        if (gpmFd_ >= 0) Gpm_Close();
    }

    void Write(std::string_view bytes) override {
        if (!WriteAll(tty_, bytes.data(), bytes.size())) TerminalGone();
    }

    std::size_t Read(char* buffer, std::size_t capacity) override {
        std::size_t used = 0;
        if (!synthesized_.empty()) {
            used = std::min(capacity, synthesized_.size());
            std::memcpy(buffer, synthesized_.data(), used);
            synthesized_.erase(0, used);
            if (used == capacity) return used;
        }
        ssize_t n = read(tty_, buffer + used, capacity - used);
        if (n > 0) {
            used += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
            TerminalGone();  // EIO: hung up, or no longer ours to read
        }
        return used;
    }

    bool WaitForInput(double timeoutMs) override {
        if (!synthesized_.empty() || shared.resized || shared.resumed) return true;
        pollfd fds[3] = {{tty_, POLLIN, 0}, {wakeRead_, POLLIN, 0}, {gpmFd_, POLLIN, 0}};
        nfds_t count = gpmFd_ >= 0 ? 3 : 2;
        timespec limit{};
        timespec* limitPtr = nullptr;
        if (timeoutMs >= 0) {
            limit.tv_sec = static_cast<time_t>(timeoutMs / 1000.0);
            limit.tv_nsec =
                static_cast<long>((timeoutMs - static_cast<double>(limit.tv_sec) * 1000.0) * 1e6);
            limitPtr = &limit;
        }
        int ready = ppoll(fds, count, limitPtr, nullptr);
        if (ready <= 0) return false;
        // A hung-up terminal stays readable with nothing to read: waiting would spin.
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) TerminalGone();
        if (fds[1].revents & POLLIN) {
            char drain[64];
            while (read(wakeRead_, drain, sizeof drain) > 0) {
            }
        }
        if (count == 3 && (fds[2].revents & POLLIN)) ReadGpm();
        if (count == 3 && (fds[2].revents & (POLLHUP | POLLERR | POLLNVAL))) {
            // The mouse server has gone: its connection would wake every wait at once.
            Gpm_Close();
            gpmFd_ = -1;
        }
        return true;
    }

    TerminalSize Size() override {
        winsize ws{};
        if (ioctl(tty_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
            return {ws.ws_col, ws.ws_row};
        }
        return {};
    }

    unsigned TakeEvents() override {
        unsigned events = 0;
        if (shared.resized) {
            shared.resized = 0;
            events |= kEventResized;
        }
        if (shared.resumed) {
            shared.resumed = 0;
            events |= kEventResumed;
            // The modes go out before the repaint that the event asks for.
            if (shared.enterUnsent > 0) {
                auto unsent = static_cast<std::size_t>(shared.enterUnsent);
                shared.enterUnsent = 0;
                Write(std::string_view(shared.enter + shared.enterLength - unsent, unsent));
            }
        }
        return events;
    }

    bool HasMouse() override { return !linuxConsole_ || gpmFd_ >= 0; }

    void SetModeSequences(std::string enter, std::string leave) override {
        // Blocks the signals whose handlers read these buffers while they change.
        sigset_t all, old;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &old);
        shared.enterLength = std::min(enter.size(), sizeof shared.enter);
        std::memcpy(shared.enter, enter.data(), shared.enterLength);
        shared.leaveLength = std::min(leave.size(), sizeof shared.leave);
        std::memcpy(shared.leave, leave.data(), shared.leaveLength);
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
    }

    double Now() override { return MonotonicSeconds(); }

    // A pause ends on time: the kernel wakes a sleeper some tens of microseconds after its
    // deadline, more when the machine is busy, and what the pause hid shows that much later. So
    // the sleep ends kWakeMarginSeconds early and the clock is watched for the rest: at most
    // the margin in processor time per wait, and nothing while the program is idle.
    void SleepFor(double ms) override {
        if (ms <= 0) return;
        const double until = MonotonicSeconds() + ms / 1000.0;
        const double wake = until - kWakeMarginSeconds;
        if (wake > MonotonicSeconds()) {
            timespec deadline{};
            deadline.tv_sec = static_cast<time_t>(wake);
            deadline.tv_nsec =
                static_cast<long>((wake - static_cast<double>(deadline.tv_sec)) * 1e9);
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
            }
        }
        while (MonotonicSeconds() < until) {
        }
    }

    // The calculator is drawn and takes keys: the audio device comes second.
    void FirstFrameShown() override { StartSound(); }

    void Speaker(double hz) override {
        if (!tone_ && hz == 0) return;  // nothing sounds yet
        StartSound();
        tone_->SetTone(hz);
    }

    [[noreturn]] void Exit(int code) override {
        tone_.reset();  // lets a sounding tone end and closes the audio device
        RestoreTerminal(false);
        std::_Exit(code);
    }

  private:
    // Sound goes through ALSA; on the Linux console its own tone generator takes over
    // whenever ALSA cannot play.
    void StartSound() {
        if (tone_) return;
        std::function<std::unique_ptr<ToneOutput>()> console;
        if (linuxConsole_) {
            console = [tty = tty_] {
                std::unique_ptr<ToneOutput> tone = OpenConsoleToneOutput(tty);
                if (tone) shared.consoleTone = 1;
                return tone;
            };
        }
        std::unique_ptr<ToneOutput> alsa;
        if (AudioMayBeReachable()) alsa = OpenAlsaToneOutput();
        tone_ = WithFallback(std::move(alsa), std::move(console));
    }

    // Nobody is left to see the program: it ends as it would on a hangup signal.
    [[noreturn]] void TerminalGone() { Exit(kExitTerminalGone); }

    void OpenGpm() {
        Gpm_Connect connect{};
        connect.eventMask = static_cast<unsigned short>(~0);
        connect.defaultMask = 0;
        connect.minMod = 0;
        connect.maxMod = static_cast<unsigned short>(~0);
        int fd = Gpm_Open(&connect, 0);
        if (fd >= 0) gpmFd_ = fd;
    }

    // gpm events join the input stream in the form xterm uses for mouse reports.
    void ReadGpm() {
        Gpm_Event event{};
        if (Gpm_GetEvent(&event) <= 0) return;
        int button = (event.buttons & GPM_B_LEFT)     ? 0
                     : (event.buttons & GPM_B_MIDDLE) ? 1
                     : (event.buttons & GPM_B_RIGHT)  ? 2
                                                      : 3;
        char report[48];
        int n = 0;
        if (event.type & GPM_DOWN) {
            n = std::snprintf(report, sizeof report, "\x1b[<%d;%d;%dM", button, event.x, event.y);
        } else if (event.type & GPM_UP) {
            n = std::snprintf(report, sizeof report, "\x1b[<%d;%d;%dm", button, event.x, event.y);
        } else if (event.type & (GPM_MOVE | GPM_DRAG)) {
            n = std::snprintf(report, sizeof report, "\x1b[<%d;%d;%dM", 32 + button, event.x,
                              event.y);
        }
        if (n > 0) synthesized_.append(report, static_cast<std::size_t>(n));
    }

    int tty_;
    int wakeRead_;
    bool linuxConsole_;
    int gpmFd_ = -1;
    std::string synthesized_;
    std::unique_ptr<ToneOutput> tone_;
};

}  // namespace

std::unique_ptr<Backend> OpenTerminalBackend(bool linuxConsole, std::string& error) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        error = "zentrix: standard input and output must be a terminal";
        return nullptr;
    }
    int tty = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (tty < 0) {
        error = std::string("zentrix: cannot open the terminal: ") + ErrorText(errno);
        return nullptr;
    }
    if (!GetSettings(tty, shared.saved)) {
        error = std::string("zentrix: cannot read the terminal settings: ") + ErrorText(errno);
        close(tty);
        return nullptr;
    }
    int wake[2];
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("zentrix: cannot create a pipe: ") + ErrorText(errno);
        close(tty);
        return nullptr;
    }
    shared.tty = tty;
    shared.wakeWrite = wake[1];
    shared.raw = shared.saved;
    // Keys arrive one by one and unechoed; Ctrl+C, Ctrl+Z and Ctrl+S are plain keys.
    shared.raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | ISTRIP | IXON);
    shared.raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
    shared.raw.c_cflag |= CS8;
    shared.raw.c_cc[VMIN] = 0;  // reads never block
    shared.raw.c_cc[VTIME] = 0;
    InstallSignalHandlers();
    if (!TakeTerminal(tty, error)) {
        shared.tty = -1;
        shared.wakeWrite = -1;
        close(wake[0]);
        close(wake[1]);
        close(tty);
        return nullptr;
    }
    // Timers of this thread (and of the sound thread it starts) fire when they are due, not up
    // to the default 50 microseconds later, which a key's pause would show on the screen.
    prctl(PR_SET_TIMERSLACK, 1UL);
    return std::make_unique<TerminalBackend>(tty, wake[0], linuxConsole);
}

}  // namespace zentrix
