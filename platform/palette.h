// The 16 PC text colours and how each kind of terminal is asked for them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/terminal_traits.h"

namespace zentrix {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

// The PC colours by number: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown,
// 7 light grey, 8 dark grey, 9 light blue, ... 14 yellow, 15 white.
inline constexpr std::array<Rgb, 16> kPcColors = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// PC colour number -> ANSI colour number. The PC counts blue, green, red from bit 0; ANSI
// counts red, green, blue, so PC 1 (blue) is ANSI 4 and PC 6 (brown) is ANSI 3 (yellow).
inline constexpr std::array<std::uint8_t, 16> kPcToAnsi = {0, 4,  2,  6,  1, 5,  3,  7,
                                                           8, 12, 10, 14, 9, 13, 11, 15};

// The colour of entry 16 to 255 of the xterm 256-colour palette: a 6 x 6 x 6 cube, then 24
// greys. Entries 0 to 15 are the terminal's own theme and are never relied on.
constexpr Rgb Xterm256Color(int index) {
    if (index >= 232) {
        auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
        return {grey, grey, grey};
    }
    constexpr std::uint8_t kLevels[6] = {0, 95, 135, 175, 215, 255};
    int cube = index - 16;
    return {kLevels[cube / 36], kLevels[cube / 6 % 6], kLevels[cube % 6]};
}

// The fixed palette entry closest to `colour` (smallest squared distance in RGB).
constexpr int NearestXterm256(Rgb colour) {
    int best = 16;
    long bestDistance = -1;
    for (int index = 16; index < 256; ++index) {
        Rgb c = Xterm256Color(index);
        long dr = c.r - colour.r, dg = c.g - colour.g, db = c.b - colour.b;
        long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    }
    return best;
}

// PC colour number -> the nearest entry of the 256-colour palette.
inline constexpr std::array<std::uint8_t, 16> kPcToXterm256 = [] {
    std::array<std::uint8_t, 16> table{};
    for (int pc = 0; pc < 16; ++pc) {
        table[pc] = static_cast<std::uint8_t>(NearestXterm256(kPcColors[pc]));
    }
    return table;
}();

// How a cell attribute looks through the 16 ANSI colours. Brown comes out as ANSI yellow
// there, on which light grey cannot be read and yellow cannot be told apart: captions on it
// turn black, and highlighted ones red and underlined.
struct AnsiLook {
    std::uint8_t fg = 7, bg = 0;  // ANSI colour numbers, 0-15
    bool underline = false;
    friend constexpr bool operator==(const AnsiLook&, const AnsiLook&) = default;
};
AnsiLook Ansi16Look(std::uint8_t attr);

// Appends the escape sequence that changes the terminal's colours from attribute `previous`
// (-1: unknown) to `attr`, foreground in bits 0-3 and background in bits 4-7, naming only the
// half that changed where the mode allows. Appends nothing when the two are equal. On the Linux
// console the parameters start with 0 and use bold for a bright foreground and blink for a
// bright background.
void AppendColorChange(std::string& out, std::uint8_t attr, int previous, ColorMode mode);

}  // namespace zentrix
