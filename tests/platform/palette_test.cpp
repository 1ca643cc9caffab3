/*
 * Checks how PC text attributes, with the foreground in the low four bits and the background in
 * the high four, become SGR colour sequences for each terminal colour mode. It also checks which
 * xterm 256-colour entries stand in for the 16 PC colours, and that a colour change names only the
 * half that differs from the attribute already in force. Finally, the 16-colour looks are measured
 * for contrast against the default ANSI palettes of xterm and VTE terminals.
 */
#include "platform/palette.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace zentrix {
namespace {

using testing::ModeName;

// Each case is an attribute byte, a colour mode and the SGR parameters expected for it. For
// example, 0x17 is foreground 7 as 170,170,170 on background 1 as 0,0,170 in 24-bit colour.
TEST(Palette, SgrParametersForEachKindOfTerminal) {
    struct Case {
        int attr;
        ColorMode mode;
        const char* sgr;
    };
    using enum ColorMode;
    static const Case kCases[] = {
        // The frame, a released and a pressed button, the display, the mouse pointer.
        {0x17, kTrueColor, "38;2;170;170;170;48;2;0;0;170"},
        {0x67, kTrueColor, "38;2;170;170;170;48;2;170;85;0"},
        {0x4F, kTrueColor, "38;2;255;255;255;48;2;170;0;0"},
        {0x0A, kTrueColor, "38;2;85;255;85;48;2;0;0;0"},
        {0x80, kTrueColor, "38;2;0;0;0;48;2;85;85;85"},
        {0x6E, kTrueColor, "38;2;255;255;85;48;2;170;85;0"},
        {0x17, kPalette256, "38;5;248;48;5;19"},
        {0x67, kPalette256, "38;5;248;48;5;130"},
        {0x4F, kPalette256, "38;5;231;48;5;124"},
        {0x80, kPalette256, "38;5;16;48;5;240"},
        // ANSI counts red, green, blue where the PC counts blue, green, red.
        {0x01, kAnsi16, "34;40"},
        {0x06, kAnsi16, "33;40"},
        {0x04, kAnsi16, "31;40"},
        {0x17, kAnsi16, "37;44"},
        {0x67, kAnsi16, "30;43"},  // captions on the keypad, which is yellow here
        {0x6E, kAnsi16, "31;43;4"},
        {0x4F, kAnsi16, "97;41"},
        {0x0E, kAnsi16, "93;40"},
        {0x0A, kAnsi16, "92;40"},
        {0xC9, kAnsi16, "94;101"},
        {0x80, kAnsi16, "30;100"},
        // The console: brightness through bold and blink, from a clean pen every time.
        {0x07, kLinuxConsole, "0;37;40"},
        {0x80, kLinuxConsole, "0;5;30;40"},
        {0x4F, kLinuxConsole, "0;1;37;41"},
        {0xE9, kLinuxConsole, "0;1;5;34;43"},
        // In VGA text mode blink only blinks: bright backgrounds stay dark.
        {0x80, kVgaConsole, "0;30;40"},
        {0xE9, kVgaConsole, "0;1;34;43"},
        {0x4F, kVgaConsole, "0;1;37;41"},
        {0x16, kLinuxConsole, "0;33;44"},
    };
    for (const Case& c : kCases) {
        // From unknown colours, both halves are named.
        std::string sequence;
        // A previous attribute of -1 means nothing is known of the terminal's colours, so every
        // case expects both foreground and background inside one ESC [ ... m.
        AppendColorChange(sequence, static_cast<std::uint8_t>(c.attr), -1, c.mode);
        EXPECT_EQ(sequence, "\x1b[" + std::string(c.sgr) + "m")
            << "attr 0x" << std::hex << c.attr << " in " << ModeName(c.mode);
    }
}

TEST(Palette, NearestEntriesOfThe256ColourPalette) {
    // Worked out by hand from the cube levels 0, 95, 135, 175, 215, 255 and the greys 8 + 10k.
    static const int kExpected[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                      240, 63, 83, 87, 203, 207, 227, 231};
    for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(kPcToXterm256[pc], kExpected[pc]) << "PC " << pc;
    // Entry 130 lies in the colour cube: 130 - 16 = 114 = 3·36 + 1·6 + 0, which picks the levels
    // 175, 95 and 0.
    EXPECT_EQ(Xterm256Color(130), (Rgb{175, 95, 0}));
    // Entry 248 is in the grey ramp: 8 + 10·(248 - 232) = 168 on every channel.
    EXPECT_EQ(Xterm256Color(248), (Rgb{168, 168, 168}));
}

// The second argument is the attribute already in force. An equal attribute produces an empty
// string, and a change of only one half produces a sequence for that half alone.
TEST(Palette, ColourChangeNamesOnlyTheHalfThatChanged) {
    struct Case {
        int attr;
        int previous;
        ColorMode mode;
        const char* out;
    };
    using enum ColorMode;
    // On the console each change restarts from 0, so the whole look is written again. That is why
    // 0x87 after 0x07 repeats 37;40 along with the 5.
    static const Case kCases[] = {
        {0x67, 0x67, kTrueColor, ""},
        {0x67, -1, kTrueColor, "\x1b[38;2;170;170;170;48;2;170;85;0m"},
        {0x67, 0x17, kTrueColor, "\x1b[48;2;170;85;0m"},
        {0x6E, 0x67, kTrueColor, "\x1b[38;2;255;255;85m"},
        {0x4F, 0x67, kPalette256, "\x1b[38;5;231;48;5;124m"},
        {0x61, 0x67, kAnsi16, "\x1b[34m"},
        {0x6E, 0x67, kAnsi16, "\x1b[31;4m"},
        {0x67, 0x6E, kAnsi16, "\x1b[30;24m"},
        {0x17, 0x6E, kAnsi16, "\x1b[37;44;24m"},
        {0x60, 0x67, kAnsi16, ""},                     // black either way
        {0x07, 0x80, kLinuxConsole, "\x1b[0;37;40m"},  // the blink must go too
        {0x87, 0x07, kLinuxConsole, "\x1b[0;5;37;40m"},
        {0x07, 0x07, kLinuxConsole, ""},
    };
    for (const Case& c : kCases) {
        std::string out;
        AppendColorChange(out, static_cast<std::uint8_t>(c.attr), c.previous, c.mode);
        EXPECT_EQ(out, c.out) << "0x" << std::hex << c.previous << " -> 0x" << c.attr << " in "
                              << ModeName(c.mode);
    }
}

// The default palettes of the 16 ANSI colours in xterm and in VTE terminals.
constexpr std::array<Rgb, 16> kXtermAnsi = {{
    {0x00, 0x00, 0x00},
    {0xCD, 0x00, 0x00},
    {0x00, 0xCD, 0x00},
    {0xCD, 0xCD, 0x00},
    {0x00, 0x00, 0xEE},
    {0xCD, 0x00, 0xCD},
    {0x00, 0xCD, 0xCD},
    {0xE5, 0xE5, 0xE5},
    {0x7F, 0x7F, 0x7F},
    {0xFF, 0x00, 0x00},
    {0x00, 0xFF, 0x00},
    {0xFF, 0xFF, 0x00},
    {0x5C, 0x5C, 0xFF},
    {0xFF, 0x00, 0xFF},
    {0x00, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
}};
constexpr std::array<Rgb, 16> kVteAnsi = {{
    {0x00, 0x00, 0x00},
    {0xC0, 0x00, 0x00},
    {0x00, 0xC0, 0x00},
    {0xC0, 0xC0, 0x00},
    {0x00, 0x00, 0xC0},
    {0xC0, 0x00, 0xC0},
    {0x00, 0xC0, 0xC0},
    {0xC0, 0xC0, 0xC0},
    {0x3F, 0x3F, 0x3F},
    {0xFF, 0x3F, 0x3F},
    {0x3F, 0xFF, 0x3F},
    {0xFF, 0xFF, 0x3F},
    {0x3F, 0x3F, 0xFF},
    {0xFF, 0x3F, 0xFF},
    {0x3F, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
}};

// WCAG relative luminance and contrast ratio.
double Luminance(Rgb c) {
    auto linear = [](int v) {
        double s = v / 255.0;
        // Converts one 0–255 channel to linear light, dividing small values and applying the 2.4
        // power curve above 0.03928.
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
double Contrast(Rgb a, Rgb b) {
    double la = Luminance(a), lb = Luminance(b);
    // The lighter luminance goes on top, so the order of the arguments does not matter. The result
    // runs from 1 for equal colours to 21, for example white against black gives (1 + 0.05) / (0 +
    // 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(Palette, SixteenColourTextReadsInTheDefaultPalettes) {
    struct Pair {
        int attr;
        const char* what;
    };
    static const Pair kPairs[] = {
        {0x67, "caption on the keypad"}, {0x6E, "highlighted caption"},
        {0x4F, "pressed button"},        {0x17, "frame"},
        {0x0A, "display digits"},        {0x04, "error message"},
    };
    for (const auto* palette : {&kXtermAnsi, &kVteAnsi}) {
        const char* name = palette == &kXtermAnsi ? "xterm" : "VTE";
        for (const Pair& p : kPairs) {
            // Ansi16Look gives palette indexes for the foreground and background, and these are
            // looked up in each default palette to get the colours for the 3:1 check.
            AnsiLook look = Ansi16Look(static_cast<std::uint8_t>(p.attr));
            EXPECT_GE(Contrast((*palette)[look.fg], (*palette)[look.bg]), 3.0)
                << p.what << " in " << name;
        }
    }
    // The plain and highlighted keypad captions must differ in foreground and underline but share
    // a background, so the highlight changes the text and never the key.
    AnsiLook plain = Ansi16Look(0x67), highlighted = Ansi16Look(0x6E);
    EXPECT_NE(plain.fg, highlighted.fg);
    EXPECT_TRUE(highlighted.underline && !plain.underline);
    EXPECT_EQ(plain.bg, highlighted.bg);
}

}  // namespace
}  // namespace zentrix
