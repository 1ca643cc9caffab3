// What the program knows about the terminal it draws on.
#pragma once

#include <string_view>

namespace zentrix {

enum class ColorMode {
    kAnsi16,        // only the 16 ANSI colours are known to work
    kPalette256,    // the xterm 256-colour palette
    kTrueColor,     // 24-bit colour
    kLinuxConsole,  // the Linux console: PC palette, bright backgrounds through blink
    kVgaConsole,    // the Linux console in VGA text mode: PC palette, where blink only blinks
};

// An 8-bit character set whose own signs stand in for code page 437 glyphs where it has them.
enum class ByteCharset {
    kAscii,   // nothing beyond ASCII
    kLatin1,  // ISO-8859-1
    kLatin9,  // ISO-8859-15
    kKoi8R,
    kKoi8U,
};

// A terminal multiplexer between the program and the user's terminal.
enum class Multiplexer {
    kNone,
    kScreen,  // GNU screen: 256 colours at most; holds a lone ESC while mouse reporting is on
    kTmux,    // tmux: turns any colour into what the terminal outside can show
};

struct TerminalTraits {
    bool utf8 = true;  // the locale's character set is UTF-8
    ColorMode colors = ColorMode::kTrueColor;
    bool linuxConsole = false;                  // no alternate screen; clear what was drawn at exit
    ByteCharset charset = ByteCharset::kAscii;  // when not UTF-8
    Multiplexer multiplexer = Multiplexer::kNone;
    // The environment leaves open whether more than 16 colours work: ask the terminal.
    bool askColors = false;
    // False when the terminal cannot address the cursor (TERM=dumb).
    bool addressable = true;
    // What the terminal's description says it can do: erase in the background colour in
    // force (ECH, EL and ED), and repeat the last character (REP).
    bool eraseInColor = false;
    bool repeatGlyph = false;
};

// What the environment says about the terminal. Any text may be null (variable unset).
struct TerminalEnvironment {
    const char* term = nullptr;            // TERM
    const char* colorterm = nullptr;       // COLORTERM
    const char* codeset = nullptr;         // the locale's character set, nl_langinfo(CODESET)
    const char* screenSession = nullptr;   // STY, set by GNU screen
    const char* tmuxSession = nullptr;     // TMUX, set by tmux
    bool virtualConsole = false;           // the terminal device is a Linux virtual console
    bool consoleBrightBackgrounds = true;  // the virtual console shows bright backgrounds
};

TerminalTraits DetectTerminalTraits(const TerminalEnvironment& env);

// Whether a character device number belongs to a Linux virtual console (/dev/tty0 to
// /dev/tty63), not to a serial line or a pseudo-terminal.
bool IsVirtualConsoleDevice(unsigned major, unsigned minor);

// What the console drivers listed in /sys/class/vtconsole say: whether the one bound to the
// virtual consoles draws bright backgrounds. A VGA text console blinks instead; the
// framebuffer console draws them.
struct ConsoleDriver {
    std::string_view name;  // e.g. "(S) VGA+" or "(M) frame buffer device"
    bool bound = false;
};
bool ConsoleShowsBrightBackgrounds(const ConsoleDriver* drivers, int count);

}  // namespace zentrix
