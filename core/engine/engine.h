// The arithmetic engine: the only place where numbers are computed.
#pragma once

#include <string>
#include <string_view>

namespace zentrix {

// Numbers are decimal text with "." as the point and no exponent (a NumberString).
// Operations: "+", "-", "*", "/", "SQR", "x!", "MOD", "^", "CMP", "ln", "INT?", "ABS".
std::string Compute(std::string_view first, std::string_view second, std::string_view operation);

// Results are written in full, so their length follows their decimal exponent. This bound keeps
// every text small, far beyond the 30 cells of the display: a value below 10^-kMaxIntegerDigits
// is written "0", and a value with more integer digits than this, or one that is not a finite
// number at all, is written as OverflowText().
inline constexpr int kMaxIntegerDigits = 4000;

// "1" followed by kMaxIntegerDigits zeros: too long for any display, and read back it gives
// itself again.
std::string OverflowText();

}  // namespace zentrix
