// Turns the bytes a terminal sends into the program's key texts and mouse reports.
//
// Key texts: one byte for an ordinary key; 255 followed by the PC scan code for an
// extended key (Delete is 255 83, F1 is 255 59). Enter (CR, LF, keypad Enter) is 13,
// Backspace (127 or 8) is 8, a lone Escape is 27.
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

struct InputEvent {
    enum class Kind { kKey, kMouse };
    Kind kind = Kind::kKey;
    std::string key;    // kKey: the key text
    MouseReport mouse;  // kMouse
    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// What the decoder remembers between calls: which mouse buttons are down.
struct DecoderState {
    int buttons = 0;
};

// An escape sequence longer than this is garbage: it is skipped whole and means nothing.
// After any call `pending` is shorter than this; after a call with `escapeExpired` it is empty.
inline constexpr std::size_t kMaxSequenceBytes = 64;

// Decodes every complete key and mouse report at the front of `pending`, appends them
// to `out` and removes the bytes they used. A sequence that may still be incomplete
// stays in `pending`, unless `escapeExpired` is set (the escape delay has passed since
// its first byte arrived): then a lone ESC is the Escape key and any other unfinished
// sequence is dropped. Unknown sequences are consumed whole and produce nothing, and so
// do Alt+key (ESC and one more byte), UTF-8 characters and invalid bytes. A sequence cut
// short by a byte that cannot belong to it is dropped and that byte is decoded anew.
void DecodeInput(std::string& pending, bool escapeExpired, DecoderState& state,
                 std::vector<InputEvent>& out);

}  // namespace zentrix
