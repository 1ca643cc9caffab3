// The two 80 x 25 text pages, kept exactly as the program sees them.
#pragma once

#include <array>
#include <cstdint>

#include "platform/screen_size.h"

namespace zentrix {

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;  // foreground in bits 0-3, background in bits 4-7
    friend bool operator==(const Cell&, const Cell&) = default;
};

using Page = std::array<Cell, kScreenCols * kScreenRows>;

}  // namespace zentrix
