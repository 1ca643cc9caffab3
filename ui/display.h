// The display line: numbers in the locale's format (its place: core/state/display_line.h).
#pragma once

#include <string>
#include <string_view>

namespace zentrix {

// Set once at start-up from the locale; defaults "'" and ".".
extern std::string DecimalSeparator;
extern std::string ThousandsSeparator;
void ResetSeparators();

// Writes a number right-aligned in light green on black, grouped and with the locale's
// separators; a number whose integer part cannot be shown whole raises the
// number-too-big error.
void ShowNumber(std::string_view value);

// The value ShowNumber last wrote, whole (the display may show only its first digits).
const std::string& ShownNumber();

// Redraws the display line's text in reversed colours (black on light green), or back in
// its own, to mark the value for a moment.
void MarkDisplayLine(bool marked);

}  // namespace zentrix
