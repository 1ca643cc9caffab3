// Reads a number that the user pasted: one figure as a spreadsheet, a web page or another
// terminal writes it, in the user's locale or in the plain form programs write.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zentrix {

// Accepts, with spaces, tabs and line breaks around it: an optional sign ("+", "-" or the
// typographic minus), digits grouped in threes by `groupSeparator` or not grouped at all, a
// fraction after `decimalSeparator` or ".", and an exponent ("1.5e-7"). No-break and thin
// spaces count as spaces and a typographic apostrophe as "'", as the display writes them.
// Where "." is also the group separator, a "." that cannot begin a group of three digits is
// the decimal point.
//
// Gives the number as decimal text with "." as its point and no exponent, digits unrounded;
// a value beyond 10^kMaxIntegerDigits gives the engine's OverflowText() and one below its
// smallest written value gives "0", as the engine would. Anything else (words, two
// numbers, an expression) gives nothing.
std::optional<std::string> ReadPastedNumber(std::string_view text,
                                            std::string_view decimalSeparator,
                                            std::string_view groupSeparator);

}  // namespace zentrix
