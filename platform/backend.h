// What the console needs from the outside world: terminal, clock, speaker. The real program
// hands StartConsole the terminal backend (app/main.cpp); tests hand it a scripted terminal
// with a virtual clock and a recording speaker. The rest of the program goes through the
// console operations (console.h), which name this class without including it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/screen_size.h"

namespace zentrix {

// A terminal whose size cannot be asked counts as exactly the screen's size.
struct TerminalSize {
    int cols = kScreenCols;
    int rows = kScreenRows;
};

// Things that happen to the terminal outside its input stream.
enum BackendEvent : unsigned {
    kEventResized = 1u << 0,  // the window changed size: lay out and repaint
    kEventResumed = 1u << 1,  // the program was stopped and continued: repaint everything
};

class Backend {
  public:
    virtual ~Backend() = default;

    // Terminal output: the bytes go out in one write where possible.
    virtual void Write(std::string_view bytes) = 0;
    // Terminal input: copies whatever is waiting (at most capacity bytes); never blocks.
    virtual std::size_t Read(char* buffer, std::size_t capacity) = 0;
    // Blocks until input or an event may be ready, or timeoutMs passes (< 0: no limit).
    // Returns true when something may be ready.
    virtual bool WaitForInput(double timeoutMs) = 0;
    virtual TerminalSize Size() = 0;
    // The BackendEvent bits that happened since the last call.
    virtual unsigned TakeEvents() = 0;
    // Whether mouse reports can be had (an xterm-style terminal, or gpm on the Linux console).
    virtual bool HasMouse() = 0;
    // The bytes that put the terminal into the program's modes and take it out again.
    // The backend writes `leave` itself whenever the program ends or is stopped, from
    // signal handlers too, and `enter` when it continues.
    virtual void SetModeSequences(std::string enter, std::string leave) = 0;

    // Monotonic clock, in seconds.
    virtual double Now() = 0;
    // Waits ms milliseconds (a virtual clock just advances).
    virtual void SleepFor(double ms) = 0;

    // The emulated speaker: a square wave of hz hertz sounds from now on; 0 is silence.
    virtual void Speaker(double hz) = 0;
    // The program's first frame is on the terminal: what can wait until the calculator is
    // drawn and takes keys (the audio device) may start now.
    virtual void FirstFrameShown() {}

    // Ends the program after the console's own exit work (tests throw instead).
    [[noreturn]] virtual void Exit(int code) = 0;
};

}  // namespace zentrix
