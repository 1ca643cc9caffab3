#include "platform/terminal_traits.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace zentrix {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::string_view OrEmpty(const char* text) {
    return text ? text : "";
}

}  // namespace

TerminalTraits DetectTerminalTraits(const char* term, const char* colorterm, const char* codeset) {
    std::string_view termName = OrEmpty(term), colorTerm = OrEmpty(colorterm);
    std::string_view charset = OrEmpty(codeset);

    TerminalTraits traits;
    traits.utf8 = EqualsIgnoringCase(charset, "UTF-8") || EqualsIgnoringCase(charset, "utf8");
    // The console's variants (linux-16color, ...) are the same console.
    traits.linuxConsole = termName == "linux" || termName.starts_with("linux-");
    if (traits.linuxConsole) {
        traits.colors = ColorMode::kLinuxConsole;
    } else if (EqualsIgnoringCase(colorTerm, "truecolor") ||
               EqualsIgnoringCase(colorTerm, "24bit")) {
        traits.colors = ColorMode::kTrueColor;
    } else if (termName.find("256color") != std::string_view::npos) {
        traits.colors = ColorMode::kPalette256;
    } else {
        traits.colors = ColorMode::kAnsi16;
    }
    return traits;
}

}  // namespace zentrix
