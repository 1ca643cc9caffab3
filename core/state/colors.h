// The program's colours by what they show, as PC text colours (foreground, background):
// 0 black, 1 blue, 4 red, 6 brown, 7 light grey, 8 dark grey, 10 light green, 14 yellow,
// 15 white.
#pragma once

#include "platform/console.h"

namespace zentrix {

struct ColorRole {
    int fg;
    int bg;
};

// What every drawing routine leaves behind, and the colour of a blank screen.
inline constexpr ColorRole kPlainColors{7, 0};
inline constexpr ColorRole kFrameColors{7, 1};
inline constexpr ColorRole kPanelColors{7, 1};
inline constexpr ColorRole kCaptionColors{7, 6};
inline constexpr ColorRole kPressedCaptionColors{15, 4};
// A caption whose button is on: the sound button while the sound is on, MR while the
// memory holds a value.
inline constexpr ColorRole kHighlightColors{14, 6};
inline constexpr ColorRole kDisplayColors{10, 0};
// The display line for a moment after its value was copied.
inline constexpr ColorRole kMarkedDisplayColors{0, 10};
inline constexpr ColorRole kErrorColors{4, 0};
// The mouse pointer's cell, over a coloured background and over black. The pointer tells a
// cell drawn over since it came by colours other than these, so nothing else uses them.
inline constexpr ColorRole kPointerOverColorColors{15, 0};
inline constexpr ColorRole kPointerOverBlackColors{0, 8};
// Over black where a bright background would only blink (a VGA text console).
inline constexpr ColorRole kPointerOverBlackNoBrightColors{0, 7};

constexpr bool operator==(ColorRole a, ColorRole b) {
    return a.fg == b.fg && a.bg == b.bg;
}
static_assert([] {
    for (ColorRole role :
         {kPlainColors, kFrameColors, kPanelColors, kCaptionColors, kPressedCaptionColors,
          kHighlightColors, kDisplayColors, kMarkedDisplayColors, kErrorColors}) {
        if (role == kPointerOverColorColors || role == kPointerOverBlackColors ||
            role == kPointerOverBlackNoBrightColors) {
            return false;
        }
    }
    return true;
}());

inline int SetColor(ColorRole role) {
    return SetColor(role.fg, role.bg);
}

}  // namespace zentrix
