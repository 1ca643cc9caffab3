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

// How many characters AppendNumber writes for a value of 0 or more.
constexpr int DecimalDigits(int value) {
    int digits = 1;
    for (; value >= 10; value /= 10) ++digits;
    return digits;
}

}  // namespace zentrix
