// Readable names for test failure messages.
#pragma once

#include "platform/terminal_traits.h"

namespace zentrix::testing {

// Gives a short name for each ColorMode in failure messages. The "?" after the switch covers a
// value outside the enumerators, for which the function would otherwise run off its end.
inline const char* ModeName(ColorMode mode) {
    switch (mode) {
        case ColorMode::kAnsi16:
            return "ansi16";
        case ColorMode::kPalette256:
            return "256";
        case ColorMode::kTrueColor:
            return "truecolor";
        case ColorMode::kLinuxConsole:
            return "linux";
        case ColorMode::kVgaConsole:
            return "vga";
    }
    return "?";
}

}  // namespace zentrix::testing
