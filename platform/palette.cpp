#include "platform/palette.h"

#include "platform/append_number.h"

namespace zentrix {
namespace {

// Appends one colour's parameters; `background` selects the 4x/10x/48 forms.
void AppendColor(std::string& out, int pc, bool background, ColorMode mode) {
    switch (mode) {
        case ColorMode::kTrueColor: {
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
        case ColorMode::kAnsi16: {
            int ansi = kPcToAnsi[pc];
            int base = ansi < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
            AppendNumber(out, base + ansi % 8);
            break;
        }
        case ColorMode::kLinuxConsole:
            // Brightness travels as bold and blink, set by the caller.
            AppendNumber(out, (background ? 40 : 30) + kPcToAnsi[pc] % 8);
            break;
    }
}

// Both colours on the Linux console, from a clean pen so that an earlier bold or blink
// never outlives its colour.
void AppendLinuxConsoleParameters(std::string& out, int fg, int bg) {
    out += '0';
    if (fg >= 8) out += ";1";
    if (bg >= 8) out += ";5";
    out += ';';
    AppendColor(out, fg, false, ColorMode::kLinuxConsole);
    out += ';';
    AppendColor(out, bg, true, ColorMode::kLinuxConsole);
}

}  // namespace

void AppendColorChange(std::string& out, std::uint8_t attr, int previous, ColorMode mode) {
    if (previous == attr) return;
    int fg = attr & 0x0F, bg = attr >> 4;
    out += "\x1b[";
    if (mode == ColorMode::kLinuxConsole) {
        AppendLinuxConsoleParameters(out, fg, bg);
    } else {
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
