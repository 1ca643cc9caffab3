// Rounding a double to a whole number. The program needs nothing else of the maths library,
// and a shared library loaded at every start for it would cost more than the rest of the
// program's start-up work on some of its steps.
#pragma once

#include <cstdint>

namespace zentrix {

// The greatest whole number not above `x` (|x| below 2^63).
constexpr std::int64_t FloorToInt64(double x) {
    const auto truncated = static_cast<std::int64_t>(x);
    return static_cast<double>(truncated) > x ? truncated - 1 : truncated;
}

// The nearest whole number, halves away from zero (|x| below 2^62).
constexpr std::int64_t RoundToInt64(double x) {
    return x < 0 ? -FloorToInt64(0.5 - x) : FloorToInt64(x + 0.5);
}

}  // namespace zentrix
