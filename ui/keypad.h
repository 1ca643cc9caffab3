// The 32 keypad buttons.
#pragma once

#include <string>
#include <string_view>

#include "ui/button_id.h"

namespace zentrix {

enum ButtonLook : int { Released = 0, Pressed = 2 };

// Captions of the divide, square root, power and square buttons, three cells each of code
// page 437 text; set once at start-up from the character set.
extern std::string GlyphDivide;
extern std::string GlyphSqrt;
extern std::string GlyphPower;
extern std::string GlyphSquare;

struct GlyphSet {
    std::string_view divide;
    std::string_view sqrt;
    std::string_view power;
    std::string_view square;
};
// The captions without any glyph, which every character set can show.
inline constexpr GlyphSet kPlainGlyphs{" / ", "SQR", "x^n", "x^2"};

void SetGlyphs(const GlyphSet& glyphs);
// Back to the plain captions.
void ResetGlyphs();

// The cells a button's caption covers (1-based), which are also the cells a mouse click
// on it hits. Zero size for an id that is no keypad button.
struct ButtonArea {
    int row = 0;
    int col = 0;
    int width = 0;
    int height = 0;
};
ButtonArea AreaOf(ButtonId id);

// Draws a keypad button released or pressed; any other id draws nothing.
void DrawButton(ButtonId id, ButtonLook look);

}  // namespace zentrix
