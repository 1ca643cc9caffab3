#include "platform/linux/terminal_backend.h"

#include <fcntl.h>
#include <gpm.h>
#include <linux/kd.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/linux/tone_output.h"

namespace zentrix {
namespace {

// Everything a signal handler needs, prepared in advance: handlers may only make
// async-signal-safe calls, so the restore bytes live in fixed buffers.
struct SignalShared {
    int tty = -1;
    int wakeWrite = -1;
    termios saved{};
    termios raw{};
    bool rawActive = false;
    char leave[512] = {};
    std::size_t leaveLength = 0;
    char enter[512] = {};
    std::size_t enterLength = 0;
    volatile sig_atomic_t resized = 0;
    volatile sig_atomic_t resumed = 0;
    volatile sig_atomic_t consoleTone = 0;  // the Linux console speaker may be sounding
};
SignalShared shared;

void WriteAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        ssize_t n = write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                pollfd p{fd, POLLOUT, 0};
                poll(&p, 1, 100);
                continue;
            }
            return;
        }
        data += n;
        length -= static_cast<std::size_t>(n);
    }
}

// Safe inside a signal handler.
void RestoreTerminal() {
    int saved = errno;
    if (shared.consoleTone) ioctl(shared.tty, KIOCSOUND, 0);
    WriteAll(shared.tty, shared.leave, shared.leaveLength);
    if (shared.rawActive) {
        tcsetattr(shared.tty, TCSAFLUSH, &shared.saved);
    }
    errno = saved;
}

// Safe inside a signal handler.
void EnterProgramModes() {
    int saved = errno;
    if (shared.rawActive) tcsetattr(shared.tty, TCSAFLUSH, &shared.raw);
    WriteAll(shared.tty, shared.enter, shared.enterLength);
    errno = saved;
}

void Wake() {
    int saved = errno;
    char byte = 1;
    [[maybe_unused]] ssize_t n = write(shared.wakeWrite, &byte, 1);
    errno = saved;
}

void OnTerminate(int sig) {
    RestoreTerminal();
    signal(sig, SIG_DFL);
    raise(sig);
}

void OnStop(int sig) {
    RestoreTerminal();
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    // Continued: SIGCONT's handler takes the terminal again; this one must be back for
    // the next stop.
    struct sigaction sa {};
    sa.sa_handler = OnStop;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
}

void OnContinue(int) {
    // Also reached after SIGSTOP, which cannot be caught: take the terminal again.
    EnterProgramModes();
    shared.resumed = 1;
    Wake();
}

void OnResize(int) {
    shared.resized = 1;
    Wake();
}

void Install(int sig, void (*handler)(int), int flags = 0) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sa.sa_flags = flags;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
}

void InstallSignalHandlers() {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        Install(sig, OnTerminate, SA_RESETHAND);
    }
    Install(SIGTSTP, OnStop);
    Install(SIGCONT, OnContinue);
    Install(SIGWINCH, OnResize);
    Install(SIGPIPE, SIG_IGN);
}

double MonotonicSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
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

    void Write(std::string_view bytes) override { WriteAll(tty_, bytes.data(), bytes.size()); }

    std::size_t Read(char* buffer, std::size_t capacity) override {
        std::size_t used = 0;
        if (!synthesized_.empty()) {
            used = std::min(capacity, synthesized_.size());
            std::memcpy(buffer, synthesized_.data(), used);
            synthesized_.erase(0, used);
            if (used == capacity) return used;
        }
        ssize_t n = read(tty_, buffer + used, capacity - used);
        if (n > 0) used += static_cast<std::size_t>(n);
        return used;
    }

    bool WaitForInput(double timeoutMs) override {
        // The first wait means the calculator is drawn and takes keys: the audio device
        // comes second.
        StartSound();
        if (!synthesized_.empty() || shared.resized || shared.resumed) return true;
        pollfd fds[3] = {{tty_, POLLIN, 0}, {wakeRead_, POLLIN, 0}, {gpmFd_, POLLIN, 0}};
        nfds_t count = gpmFd_ >= 0 ? 3 : 2;
        timespec limit{};
        timespec* limitPtr = nullptr;
        if (timeoutMs >= 0) {
            limit.tv_sec = static_cast<time_t>(timeoutMs / 1000.0);
            limit.tv_nsec = static_cast<long>((timeoutMs - limit.tv_sec * 1000.0) * 1e6);
            limitPtr = &limit;
        }
        int ready = ppoll(fds, count, limitPtr, nullptr);
        if (ready <= 0) return false;
        if (fds[1].revents & POLLIN) {
            char drain[64];
            while (read(wakeRead_, drain, sizeof drain) > 0) {
            }
        }
        if (count == 3 && (fds[2].revents & POLLIN)) ReadGpm();
        return true;
    }

    TerminalSize Size() override {
        winsize ws{};
        if (ioctl(tty_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
            return {ws.ws_col, ws.ws_row};
        }
        return {80, 25};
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
        }
        return events;
    }

    bool HasMouse() override { return !linuxConsole_ || gpmFd_ >= 0; }

    void SetModeSequences(std::string enter, std::string leave) override {
        // Blocks the signals whose handlers read these buffers while they change.
        sigset_t all, old;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &old);
        shared.enterLength = std::min(enter.size(), sizeof shared.enter);
        std::memcpy(shared.enter, enter.data(), shared.enterLength);
        shared.leaveLength = std::min(leave.size(), sizeof shared.leave);
        std::memcpy(shared.leave, leave.data(), shared.leaveLength);
        sigprocmask(SIG_SETMASK, &old, nullptr);
    }

    double Now() override { return MonotonicSeconds(); }

    void SleepFor(double ms) override {
        if (ms <= 0) return;
        double until = MonotonicSeconds() + ms / 1000.0;
        timespec deadline{};
        deadline.tv_sec = static_cast<time_t>(until);
        deadline.tv_nsec = static_cast<long>((until - static_cast<double>(deadline.tv_sec)) * 1e9);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
        }
    }

    void Speaker(double hz) override {
        if (!tone_ && hz == 0) return;  // nothing sounds yet
        StartSound();
        tone_->SetTone(hz);
    }

    void Exit(int code) override {
        tone_.reset();  // lets a sounding tone end and closes the audio device
        RestoreTerminal();
        // Mouse reports that were on their way must not reach the shell.
        tcflush(tty_, TCIFLUSH);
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
        error = std::string("zentrix: cannot open the terminal: ") + std::strerror(errno);
        return nullptr;
    }
    int wake[2];
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("zentrix: cannot create a pipe: ") + std::strerror(errno);
        close(tty);
        return nullptr;
    }
    if (tcgetattr(tty, &shared.saved) != 0) {
        error = std::string("zentrix: cannot read the terminal settings: ") + std::strerror(errno);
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
    tcsetattr(tty, TCSAFLUSH, &shared.raw);
    shared.rawActive = true;
    return std::make_unique<TerminalBackend>(tty, wake[0], linuxConsole);
}

}  // namespace zentrix
