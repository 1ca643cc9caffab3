/*
 * Turns a PC cell attribute into the SGR escape sequence each ColorMode understands.
 * AppendColorChange is the entry point: it returns early when nothing visible changes, then
 * console modes restate both colours from a reset pen, kAnsi16 goes through Ansi16Look and names
 * only the parts of that look that differ, and the 256-colour and direct-colour modes name only
 * the changed half from the lookup tables.
 */
#include "platform/palette.h"

#include "platform/append_number.h"

namespace zentrix {
namespace {

// The PC colours that Ansi16Look tests on a brown background, and the ANSI colours it puts in
// their place.
constexpr int kPcBrown = 6;
constexpr int kPcLightGrey = 7;
constexpr int kPcYellow = 14;
constexpr std::uint8_t kAnsiBlack = 0;
constexpr std::uint8_t kAnsiRed = 1;

void AppendAnsi(std::string& out, int ansi, bool background) {
    // ANSI 9 as foreground gives 90 + 1 = 91; ANSI 3 as background gives 40 + 3 = 43.
    int base = ansi < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
    AppendNumber(out, base + ansi % 8);
}

// Appends one colour's parameters; `background` selects the 4x/10x/48 forms.
void AppendColor(std::string& out, int pc, bool background, ColorMode mode) {
    switch (mode) {
        case ColorMode::kTrueColor: {
            // PC 6 (brown) as foreground gives 38;2;170;85;0.
            const Rgb& c = kPcColors[pc];
            out += background ? "48;2;" : "38;2;";
            AppendNumber(out, c.r);
            out += ';';
            AppendNumber(out, c.g);
            out += ';';
            AppendNumber(out, c.b);
            break;
        }
        case ColorMode::kPalette256:
            out += background ? "48;5;" : "38;5;";
            AppendNumber(out, kPcToXterm256[pc]);
            break;
        case ColorMode::kAnsi16:
            AppendAnsi(out, kPcToAnsi[pc], background);
            break;
        case ColorMode::kLinuxConsole:
        case ColorMode::kVgaConsole:
            // Brightness travels as bold and blink, set by the caller.
            AppendNumber(out, (background ? 40 : 30) + kPcToAnsi[pc] % 8);
            break;
    }
}

// Both colours on the Linux console, from a clean pen so that an earlier bold or blink
// never outlives its colour.
void AppendConsoleParameters(std::string& out, int fg, int bg, ColorMode mode) {
    // With fg 14 and bg 1 on kLinuxConsole the result is 0;1;33;44.
    out += '0';
    if (fg >= 8) out += ";1";
    // Only kLinuxConsole gets blink for a bright background; on kVgaConsole only the dark colour
    // is sent.
    if (bg >= 8 && mode == ColorMode::kLinuxConsole) out += ";5";
    out += ';';
    AppendColor(out, fg, false, mode);
    out += ';';
    AppendColor(out, bg, true, mode);
}

// Only the parts of the ANSI look that differ from `previous` (all of them when unknown).
void AppendAnsiChange(std::string& out, AnsiLook look, const AnsiLook* previous) {
    bool first = true;
    // Puts ';' between parameters but never before the first one.
    auto separate = [&] {
        if (!first) out += ';';
        first = false;
    };
    if (!previous || previous->fg != look.fg) {
        separate();
        AppendAnsi(out, look.fg, false);
    }
    if (!previous || previous->bg != look.bg) {
        separate();
        AppendAnsi(out, look.bg, true);
    }
    // Without a previous look an underline is named only when it is on; 24 is sent only to remove
    // an underline the previous look had.
    if (previous ? previous->underline != look.underline : look.underline) {
        separate();
        out += look.underline ? "4" : "24";
    }
}

bool IsConsole(ColorMode mode) {
    return mode == ColorMode::kLinuxConsole || mode == ColorMode::kVgaConsole;
}

}  // namespace

AnsiLook Ansi16Look(std::uint8_t attr) {
    int fg = attr & 0x0F, bg = attr >> 4;
    AnsiLook look{kPcToAnsi[fg], kPcToAnsi[bg], false};
    // For attr 0x67 (light grey on brown) the ANSI look would be 7 on 3, so the foreground becomes
    // 0.
    if (bg == kPcBrown && fg == kPcLightGrey) look.fg = kAnsiBlack;
    if (bg == kPcBrown && fg == kPcYellow) {
        look.fg = kAnsiRed;
        look.underline = true;
    }
    return look;
}

void AppendColorChange(std::string& out, std::uint8_t attr, int previous, ColorMode mode) {
    // previous is an int, so -1 (unknown) never matches an attribute of 0 to 255.
    if (previous == attr) return;
    int fg = attr & 0x0F, bg = attr >> 4;
    // The look of 0 stands in for an unknown previous, but it is only compared when previous >= 0.
    AnsiLook before = Ansi16Look(static_cast<std::uint8_t>(previous < 0 ? 0 : previous));
    // Two attributes may look alike through the 16 colours.
    if (mode == ColorMode::kAnsi16 && previous >= 0 && before == Ansi16Look(attr)) return;
    out += "\x1b[";
    if (IsConsole(mode)) {
        AppendConsoleParameters(out, fg, bg, mode);
    } else if (mode == ColorMode::kAnsi16) {
        AppendAnsiChange(out, Ansi16Look(attr), previous < 0 ? nullptr : &before);
    } else {
        // From 0x17 to 0x1E only the foreground half changes, so a single colour is sent and no
        // ';' is added.
        bool known = previous >= 0;
        bool fgChanged = !known || (previous & 0x0F) != fg;
        bool bgChanged = !known || (previous >> 4) != bg;
        if (fgChanged) AppendColor(out, fg, false, mode);
        if (fgChanged && bgChanged) out += ';';
        if (bgChanged) AppendColor(out, bg, true, mode);
    }
    out += 'm';
}

}  // namespace zentrix
