// A program running in a pseudo-terminal whose output goes into an in-memory terminal
// emulator, the way a user's terminal would show it. Tests type keys, send mouse reports,
// resize, send signals, and read back every cell of the screen.
//
//   PtySession zentrix(ZentrixCommand("hello"), {.cols = 80, .rows = 25});
//   ASSERT_TRUE(zentrix.WaitFor(FrameDrawn)) << zentrix.Dump();
//   zentrix.Type("7+8\r");
//   zentrix.Send("\x1b");
//   std::optional<int> status = zentrix.WaitExit();
//
// The program runs as its own job under a small stand-in for a job-control shell (the
// session leader that owns the terminal), so that stop signals stop it as they would in a
// real shell: a process group without such a parent is orphaned and the kernel would
// discard SIGTSTP. Every wait has a deadline; the destructor kills what is still alive.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/vterm_screen.h"

namespace zentrix::testing {

struct PtyOptions {
    int cols = 80;
    int rows = 25;
    // Environment of the program. Start: the test's own environment without its locale,
    // terminal and multiplexer variables, then TERM=xterm-256color, LANG=C.UTF-8 and HOME pointing
    // at a fresh folder whose .asoundrc sends all sound to ALSA's null device. An entry here
    // replaces a variable; an empty value removes it.
    std::map<std::string, std::string> env;
    // The program leads a session of its own on the terminal, as when a terminal or a
    // multiplexer starts it directly: its process group is orphaned, and the kernel
    // discards the stop signals sent to it.
    bool sessionLeader = false;
    // Signals blocked when the program starts, as a parent may leave them.
    std::vector<int> blockedSignals;
    // Signals ignored when the program starts, as nohup leaves them.
    std::vector<int> ignoredSignals;
};

// The monotonic clock in seconds, for deadlines in tests and benchmarks.
double MonotonicSeconds();
// The CPU time (user and system) a running process has used, in seconds; -1 when it is gone.
double ProcessCpuSeconds(pid_t pid);
// A field of /proc/PID/status in megabytes (VmHWM, VmRSS); -1 when missing.
double StatusMegabytes(pid_t pid, const std::string& field);

// One read from the terminal: when (milliseconds since the program was started) and how much.
struct PtyRead {
    double atMs;
    std::size_t bytes;
};

// The program, started as `sh -c` that prints `marker` and a line break on the terminal
// and then replaces itself with the calculator, so the marker is the user's screen content.
// An empty marker starts the calculator directly.
std::vector<std::string> ZentrixCommand(const std::string& marker = "");

class PtySession {
  public:
    PtySession(const std::vector<std::string>& argv, const PtyOptions& options = {});
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    pid_t Pid() const { return pid_; }
    VtermScreen& Screen() { return screen_; }
    const VtermScreen& Screen() const { return screen_; }

    // Bytes as the user's terminal sends them (keys, mouse reports).
    void Send(std::string_view bytes);
    // One key after another, `gapMs` apart; output is read meanwhile. The program drops
    // keys typed while a button click sounds (60 ms), as a user's would be.
    void Type(std::string_view keys, double gapMs = 150);
    // A left click on a 1-based cell as an SGR mouse report: press, hold, release.
    void Click(int col, int row, double holdMs = 80);

    // Reads the program's output for `ms` milliseconds.
    void Pump(double ms);
    // Reads output until `ready` holds for the screen, or `timeoutMs` has passed.
    bool WaitFor(const std::function<bool(const VtermScreen&)>& ready, double timeoutMs = 5000);
    // Reads output until nothing arrived for `quietMs`, or `timeoutMs` has passed.
    bool WaitQuiet(double quietMs = 100, double timeoutMs = 5000);

    // New terminal size: the terminal emulator follows, and the program gets SIGWINCH.
    void Resize(int cols, int rows);
    void Signal(int sig);

    // The terminal goes away (its window closes): the master side is closed.
    void CloseTerminal();
    // A terminal that stops reading (false) or reads again (true): while it does not read,
    // the program's output piles up until its writes block.
    void SetReading(bool reading) { reading_ = reading; }

    // The program's wait status (as waitpid gives it) once it has ended, reading its last
    // output; nothing if it is still running after `timeoutMs`.
    std::optional<int> WaitExit(double timeoutMs = 5000);
    // The CPU time (user and system) the program used in all, once it has ended.
    std::optional<double> CpuSecondsAtExit() const { return cpuAtExit_; }
    // Whether the program has been stopped (SIGTSTP) within `timeoutMs`.
    bool WaitStopped(double timeoutMs = 5000);
    bool Stopped() const { return stopped_; }

    // The terminal's line settings now, and as they were before the program started.
    termios Termios() const;
    const termios& InitialTermios() const { return initialTermios_; }

    // Everything the program wrote to the terminal, with the time and size of each read.
    const std::string& Output() const { return output_; }
    std::size_t BytesReceived() const { return output_.size(); }
    const std::vector<PtyRead>& Reads() const { return reads_; }
    // Milliseconds since the program was started (fork).
    double ElapsedMs() const;
    // When the last Send began to hand its bytes to the terminal (just before the write), in
    // milliseconds since the start.
    double SentAtMs() const { return sentAtMs_; }

    // The screen as text, one numbered line per row, with the terminal's modes: for
    // failure messages.
    std::string Dump() const;

  private:
    void Start(const std::vector<std::string>& argv, const PtyOptions& options);
    bool ReadOnce(double timeoutMs);  // true when output arrived
    void ReadStatus();
    void Reap();
    void Stop();  // kills the program if still alive and frees everything

    VtermScreen screen_;
    int master_ = -1;
    int slave_ = -1;
    int statusPipe_ = -1;
    pid_t shell_ = -1;  // the session leader standing in for a job-control shell
    pid_t pid_ = -1;    // the program
    std::optional<int> exitStatus_;
    std::optional<double> cpuAtExit_;
    bool reading_ = true;
    double sentAtMs_ = 0;
    bool stopped_ = false;
    termios initialTermios_{};
    std::string home_;
    std::string output_;
    std::vector<PtyRead> reads_;
    double startSeconds_ = 0;
};

// A 1-based cell of the screen, for tests that speak in screen rows and columns.
inline TermCell CellAt(const VtermScreen& screen, int row, int col) {
    return screen.CellAt(row - 1, col - 1);
}
// `count` characters from a 1-based cell, in UTF-8.
inline std::string TextAt(const VtermScreen& screen, int row, int col, int count) {
    return screen.Text(row - 1, col - 1, count);
}

}  // namespace zentrix::testing
