// Asking the terminal itself how many colours it shows, when the environment does not say.
//
// The question goes out once at start, on the program's own screen, and the answer is awaited
// for a short bounded time. Only terminals that can show more than 16 colours answer the
// first two parts; every terminal answers the last, which ends the wait early:
//   ESC [ 48;2;1;2;3 m  DCS $ q m ST   a 24-bit background, then "which colours are set?"
//   OSC 4 ; 255 ; ? ST                 the colour of the last entry of a 256-colour palette
//   CSI c                              primary device attributes
#pragma once

#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/terminal_traits.h"

namespace zentrix {

inline constexpr std::string_view kColorQuery =
    "\x1b[48;2;1;2;3m\x1bP$qm\x1b\\\x1b[0m\x1b]4;255;?\x1b\\\x1b[c";

// The longest wait for the answer, in milliseconds.
inline constexpr double kColorQueryTimeoutMs = 100;

struct ColorReplies {
    bool directColor = false;  // the 24-bit colour came back as it was set
    bool palette256 = false;   // the terminal has the upper entries of the 256-colour palette
    bool complete = false;     // the device attributes arrived: nothing more will come
};

// What the terminal's answer says so far; `input` is everything read since the question.
ColorReplies ParseColorReplies(std::string_view input);

// The colours to use after the answer.
ColorMode ColorModeFromReplies(const ColorReplies& replies);

// Sends the question and reads the answer. Whatever arrived stays in `input`, keys typed
// meanwhile included, for the input decoder (which skips the replies).
ColorMode AskTerminalColors(Backend& backend, std::string& input);

}  // namespace zentrix
