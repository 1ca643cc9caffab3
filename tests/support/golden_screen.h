// Screens kept as files (tests/e2e/golden/*.screen) and compared cell by cell.
//
// A file holds comment lines ("# ...") and three blocks, each a heading and one line per
// screen row: "[text]" the characters in UTF-8 (a short row is padded with spaces), then
// "[foreground]" and "[background]" the PC colour of every cell as one hex digit (0 black,
// 1 blue, ... 7 light grey, ... E yellow, F white).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen_model.h"

namespace zentrix::testing {

struct GoldenCell {
    std::string text;  // one character in UTF-8
    int fg = 7;
    int bg = 0;
    std::uint8_t attribute() const { return static_cast<std::uint8_t>(bg << 4 | fg); }
};

struct GoldenScreen {
    int rows = 0;
    int cols = 0;
    std::vector<GoldenCell> cells;  // row by row
    // 1-based, as the program's screen coordinates are.
    const GoldenCell& At(int row, int col) const { return cells[(row - 1) * cols + col - 1]; }
    GoldenCell& At(int row, int col) { return cells[(row - 1) * cols + col - 1]; }
};

// Reads tests/e2e/golden/<name>.screen of the source tree for a screen of `rows` x `cols`.
// A missing or malformed file fails the calling test and gives an empty screen.
GoldenScreen LoadGoldenScreen(const std::string& name, int rows = kScreenRows,
                              int cols = kScreenCols);

// The golden screen as a page of the console: code page 437 bytes and attributes.
Page GoldenPage(const GoldenScreen& golden);

}  // namespace zentrix::testing
