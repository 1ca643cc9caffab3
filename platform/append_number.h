// Numbers in the escape sequences sent to the terminal, appended in place.
#pragma once

#include <charconv>
#include <string>

namespace zentrix {

// Appends `value` in decimal digits (with a "-" when negative).
inline void AppendNumber(std::string& out, int value) {
    char digits[12];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

}  // namespace zentrix
