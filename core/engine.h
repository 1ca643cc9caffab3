// The arithmetic engine: the only place where numbers are computed.
#pragma once

#include <string>
#include <string_view>

namespace zentrix {

// Numbers are decimal text with "." as the point and no exponent (a NumberString).
// Operations: "+", "-", "*", "/", "SQR", "x!", "MOD", "^", "CMP", "ln", "INT?", "ABS".
std::string Compute(std::string_view first, std::string_view second, std::string_view operation);

}  // namespace zentrix
