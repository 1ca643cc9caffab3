#include "platform/terminal_traits.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace zentrix {
namespace {

std::string_view OrEmpty(const char* text) {
    return text ? text : "";
}

// Upper case, letters and digits only: character set names come spelt many ways
// (UTF-8, utf8, ISO_8859-1, iso88591).
std::string CompactName(std::string_view name) {
    std::string out;
    for (unsigned char c : name) {
        if (std::isalnum(c)) out += static_cast<char>(std::toupper(c));
    }
    return out;
}

ByteCharset ByteCharsetFor(std::string_view codeset) {
    std::string name = CompactName(codeset);
    if (name == "ISO88591") return ByteCharset::kLatin1;
    if (name == "ISO885915") return ByteCharset::kLatin9;
    if (name == "KOI8R") return ByteCharset::kKoi8R;
    if (name == "KOI8U") return ByteCharset::kKoi8U;
    return ByteCharset::kAscii;
}

bool Set(const char* variable) {
    return variable != nullptr && *variable != '\0';
}

// What matters is the innermost multiplexer, the one the program writes to. The session
// variables are inherited by everything started inside, so with one multiplexer inside the
// other both are set; TERM is the innermost one's, but tmux too names itself "screen" unless
// told otherwise. Only a tmux TERM is certain; otherwise, where screen may be the inner one, it
// is taken to be: what suits screen (256 colours, the Escape probe) works inside tmux too,
// while 24-bit colour sent into screen shows nothing at all. TERM alone survives a remote login.
Multiplexer MultiplexerFor(const TerminalEnvironment& env, std::string_view term) {
    if (term.starts_with("tmux")) return Multiplexer::kTmux;
    if (Set(env.screenSession)) return Multiplexer::kScreen;
    if (Set(env.tmuxSession)) return Multiplexer::kTmux;
    if (term.starts_with("screen")) return Multiplexer::kScreen;
    return Multiplexer::kNone;
}

bool SaysTrueColor(std::string_view colorterm) {
    std::string name = CompactName(colorterm);
    return name == "TRUECOLOR" || name == "24BIT";
}

}  // namespace

TerminalTraits DetectTerminalTraits(const TerminalEnvironment& env) {
    std::string_view term = OrEmpty(env.term);
    TerminalTraits traits;
    traits.utf8 = CompactName(OrEmpty(env.codeset)) == "UTF8";
    traits.charset = traits.utf8 ? ByteCharset::kAscii : ByteCharsetFor(OrEmpty(env.codeset));
    traits.addressable = term != "dumb";
    // The console's variants (linux-16color, ...) are the same console; so is a virtual
    // console whatever TERM claims.
    traits.linuxConsole = env.virtualConsole || term == "linux" || term.starts_with("linux-");
    if (traits.linuxConsole) {
        bool vga = env.virtualConsole && !env.consoleBrightBackgrounds;
        traits.colors = vga ? ColorMode::kVgaConsole : ColorMode::kLinuxConsole;
        return traits;
    }
    traits.multiplexer = MultiplexerFor(env, term);
    // Branches that choose the same mode do so for different reasons, each told beside it.
    // NOLINTBEGIN(bugprone-branch-clone)
    if (traits.multiplexer == Multiplexer::kTmux) {
        // tmux brings every colour down to what the terminal outside it can show.
        traits.colors = ColorMode::kTrueColor;
    } else if (traits.multiplexer == Multiplexer::kScreen) {
        // screen takes no 24-bit colour, whatever the terminal outside exported, and brings
        // the 256-colour palette down to what the terminal outside can show.
        traits.colors = ColorMode::kPalette256;
    } else if (SaysTrueColor(OrEmpty(env.colorterm)) || term.ends_with("-direct")) {
        traits.colors = ColorMode::kTrueColor;
    } else if (term.find("256color") != std::string_view::npos) {
        traits.colors = ColorMode::kPalette256;
    } else {
        traits.colors = ColorMode::kAnsi16;
        traits.askColors = true;
    }
    // NOLINTEND(bugprone-branch-clone)
    return traits;
}

bool IsVirtualConsoleDevice(unsigned major, unsigned minor) {
    constexpr unsigned kTtyMajor = 4;
    constexpr unsigned kVirtualConsoles = 64;  // minors 64 and above are serial lines
    return major == kTtyMajor && minor < kVirtualConsoles;
}

bool ConsoleShowsBrightBackgrounds(const ConsoleDriver* drivers, int count) {
    for (int i = 0; i < count; ++i) {
        if (drivers[i].bound && drivers[i].name.find("VGA") != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

}  // namespace zentrix
