// Turns the bytes a terminal sends into the program's key texts and mouse reports.
//
// Key texts: one byte for an ordinary key; 255 followed by the PC scan code for an
// extended key (Delete is 255 83, F1 is 255 59, Ctrl+Insert 255 146). Enter (CR, LF,
// keypad Enter) is 13, Backspace (127 or 8) is 8, a lone Escape is 27.
//
// Text that the terminal pastes between its bracketed-paste markers (ESC [ 200 ~ and
// ESC [ 201 ~) is one paste, never keys.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zentrix {

struct MouseReport {
    int col = 0;  // 0-based terminal cell
    int row = 0;
    int buttons = 0;  // held after this report: bit 0 left, bit 1 right, bit 2 middle
    friend bool operator==(const MouseReport&, const MouseReport&) = default;
};

// A paste keeps at most this much of its text; a longer one is not whole.
inline constexpr std::size_t kMaxPasteBytes = 1024;

struct Paste {
    std::string text;   // as pasted, at most kMaxPasteBytes of it
    bool whole = true;  // false: it was longer than that, or its end marker never came
    friend bool operator==(const Paste&, const Paste&) = default;
};

struct InputEvent {
    enum class Kind { kKey, kMouse, kPaste };
    Kind kind = Kind::kKey;
    std::string key;    // kKey: the key text
    MouseReport mouse;  // kMouse
    Paste paste;        // kPaste
    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// What the decoder remembers between calls: which mouse buttons are down, and the paste
// that is arriving.
struct DecoderState {
    int buttons = 0;
    bool inPaste = false;
    Paste paste;
};

// An escape sequence longer than this is garbage: it is skipped whole and means nothing.
// After any call `pending` is shorter than this; after a call with `escapeExpired` it is empty.
inline constexpr std::size_t kMaxSequenceBytes = 64;

// Decodes every complete key and mouse report at the front of `pending`, appends them
// to `out` and removes the bytes they used. A sequence that may still be incomplete
// stays in `pending`, unless `escapeExpired` is set (the escape delay has passed since
// its first byte arrived): then a lone ESC is the Escape key and any other unfinished
// sequence is dropped. Unknown sequences, the terminal's replies to questions, UTF-8
// characters and invalid bytes are consumed whole and produce nothing. ESC followed by a byte
// that cannot continue a sequence (Alt+key, or an Escape a multiplexer held back) is the
// Escape key and then that byte. A sequence cut short by a byte that cannot belong to it is
// dropped and that byte is decoded anew.
// Inside a paste everything up to the end marker is its text: escape sequences and a second
// start marker included. The start of an end marker stays in `pending` until the escape
// delay has passed; then it is text too.
void DecodeInput(std::string& pending, bool escapeExpired, DecoderState& state,
                 std::vector<InputEvent>& out);

// Gives up on a paste whose end marker has not come (the terminal went quiet in the middle
// of it): the paste so far is appended to `out`, not whole, and what follows is keys again.
// Does nothing outside a paste.
void EndUnfinishedPaste(DecoderState& state, std::vector<InputEvent>& out);

}  // namespace zentrix
