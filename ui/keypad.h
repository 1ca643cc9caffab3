// The 32 keypad buttons.
#pragma once

#include <string>

#include "ui/button_id.h"

namespace zentrix {

enum ButtonLook : int { Released = 0, Pressed = 2 };

// Captions of the divide, square root, power and square buttons, three cells each; set once at
// start-up from the character set (plain " / ", "SQR", "x^n", "x^2" by default).
extern std::string GlyphDivide;
extern std::string GlyphSqrt;
extern std::string GlyphPower;
extern std::string GlyphSquare;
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
