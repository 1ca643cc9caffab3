// A scripted terminal with a virtual clock and a recording speaker, for unit tests.
// Time only moves when the program waits, so long waits cost a test nothing.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"

namespace zentrix::testing {

// Thrown when the program waits for input with nothing left in the script.
struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("the input script has ended") {}
};
// Thrown by Exit, so a test can see the exit code.
struct ProgramExited {
    int code;
};

class FakeBackend : public Backend {
  public:
    struct Tone {
        double at;  // virtual seconds
        double hz;
    };

    // Input that arrives `atMs` milliseconds after the start (virtual time).
    void Send(std::string bytes, double atMs);
    // Input that arrives now.
    void Send(std::string bytes) { Send(std::move(bytes), now_ * 1000.0); }

    // Everything written to the terminal so far.
    const std::string& Output() const { return output_; }
    std::string TakeOutput();  // also forgets it

    void SetSize(TerminalSize size);  // also raises kEventResized
    void SetHasMouse(bool has) { hasMouse_ = has; }

    const std::vector<Tone>& Tones() const { return tones_; }
    double NowMs() const { return now_ * 1000.0; }
    // Called at every change of the speaker, so a test can look at the screen then.
    std::function<void(double hz)> onSpeaker;
    // Called at the start of every wait the program makes, with its length.
    std::function<void(double ms)> onSleep;
    // How often the program blocked waiting for input (idle waits).
    int Waits() const { return waits_; }
    // How many writes the output came in.
    int Writes() const { return writes_; }
    // The mode sequences last given: what a real terminal backend would send on continuing,
    // and on ending or stopping.
    const std::string& EnterModes() const { return enterModes_; }
    const std::string& LeaveModes() const { return leaveModes_; }

    void Write(std::string_view bytes) override;
    std::size_t Read(char* buffer, std::size_t capacity) override;
    bool WaitForInput(double timeoutMs) override;
    TerminalSize Size() override { return size_; }
    unsigned TakeEvents() override;
    bool HasMouse() override { return hasMouse_; }
    // The scripted terminal keeps the sequences only for tests to look at.
    void SetModeSequences(std::string enter, std::string leave) override {
        enterModes_ = std::move(enter);
        leaveModes_ = std::move(leave);
    }
    double Now() override { return now_; }
    void SleepFor(double ms) override;
    void Speaker(double hz) override;
    [[noreturn]] void Exit(int code) override;

  private:
    struct Arrival {
        double at;
        std::string bytes;
    };
    void Deliver();  // moves arrivals that are due into the readable buffer

    double now_ = 0.0;
    std::deque<Arrival> script_;
    std::string readable_;
    std::string output_;
    TerminalSize size_{80, 25};
    unsigned events_ = 0;
    bool hasMouse_ = true;
    std::vector<Tone> tones_;
    int waits_ = 0;
    int writes_ = 0;
    std::string enterModes_;
    std::string leaveModes_;
};

}  // namespace zentrix::testing
