// What the program knows about the terminal it draws on.
#pragma once

namespace zentrix {

enum class ColorMode {
    kAnsi16,        // only the 16 ANSI colours are known to work
    kPalette256,    // the xterm 256-colour palette
    kTrueColor,     // 24-bit colour
    kLinuxConsole,  // the Linux console: PC palette, bright backgrounds through blink
};

struct TerminalTraits {
    bool utf8 = true;  // the locale's character set is UTF-8
    ColorMode colors = ColorMode::kTrueColor;
    bool linuxConsole = false;  // no alternate screen; clear what was drawn at exit
    // What the terminal's description says it can do: erase in the background colour in
    // force (ECH, EL and ED), and repeat the last character (REP).
    bool eraseInColor = false;
    bool repeatGlyph = false;
};

// What the environment says about the terminal: `term` and `colorterm` are the values of
// TERM and COLORTERM, `codeset` the locale's character set (nl_langinfo(CODESET)); any of
// them may be null.
TerminalTraits DetectTerminalTraits(const char* term, const char* colorterm, const char* codeset);

}  // namespace zentrix
