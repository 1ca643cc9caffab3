// The console's own record, shared by the platform modules that implement the console
// operations (screen, presentation, keyboard, mouse, waits). Nothing outside platform/
// includes this.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/input_decoder.h"
#include "platform/renderer.h"
#include "platform/screen_model.h"
#include "platform/terminal_traits.h"

namespace zentrix {

struct ScreenState {
    std::array<Page, 2> pages{};  // 0 is shown, 1 is the save page
    int row = 1;                  // output position, 1-based
    int col = 1;
    std::uint8_t attr = 0x07;  // current colour
    bool pendingWrap = false;  // text ended in the bottom-right cell
    bool cursorVisible = true;
    // Page 0 or the cursor changed since the last frame. The blank page the console starts
    // with is not worth a frame of its own: the first frame shows what the program drew.
    bool changed = false;
    bool bell = false;  // an alarm is waiting to be sent
};

// A paste waits behind the keys that came before it.
struct QueuedPaste {
    Paste paste;
    std::uint64_t afterKeys = 0;  // keysReceived when it arrived
};

struct InputState {
    std::string pending;      // bytes not yet decoded
    double pendingSince = 0;  // when the oldest pending byte arrived
    DecoderState decoder;
    std::deque<std::string> keys;     // decoded keys not yet taken by PollKey
    std::deque<MouseReport> mouse;    // mouse reports not yet taken by GetMouse
    std::deque<QueuedPaste> pastes;   // pastes not yet taken by PollPaste
    std::vector<InputEvent> decoded;  // what one read decoded to; kept for its capacity
    double lastReadAt = 0;            // when the terminal last sent anything
    std::uint64_t keysReceived = 0;
    std::uint64_t pastesReceived = 0;
    std::uint64_t keysAtLastCheck = 0;  // keys and pastes received at the last check
    bool checkedOnce = false;
    bool activity = true;  // output or a mouse report since the last PollKey
    MouseReport pointer;   // what GetMouse reports now, in screen cells
};

struct ConsoleState {
    Backend* backend = nullptr;
    TerminalTraits traits;
    bool mouse = false;
    bool frameShown = false;  // the first frame has gone to the terminal
    // The program's modes wait to go out in front of the first output, so that the first
    // frame reaches the terminal in one write; `leaveModes` is what takes them back.
    std::string modesUnsent;
    std::string leaveModes;
    ScreenState screen;
    RendererState renderer;
    InputState input;
};

ConsoleState& Console();

// Sends `bytes` to the terminal, with the program's modes in front when they have not gone out.
void SendToTerminal(std::string_view bytes);

// Reads what the terminal has sent into the key and mouse queues, and handles resizes
// and resumes. Never blocks.
void PumpInput();
// The key-press check that waits use: true when a key arrived since the previous check.
bool KeyPressCheck();

}  // namespace zentrix
