// The 32 keypad buttons.
#pragma once

#include <string>

namespace zentrix {

enum ButtonLook : int { Released = 0, Pressed = 2 };

// Captions of buttons 3, 1, 11 and 6, three cells each; set once at start-up from the
// character set (plain " / ", "SQR", "x^n", "x^2" by default).
extern std::string GlyphDivide;
extern std::string GlyphSqrt;
extern std::string GlyphPower;
extern std::string GlyphSquare;
void ResetGlyphs();

// The cells a button's caption covers (1-based), which are also the cells a mouse click
// on it hits. Zero size for an id outside 1 to 32.
struct ButtonArea {
    int row = 0;
    int col = 0;
    int width = 0;
    int height = 0;
};
ButtonArea AreaOf(int id);

// Draws button `id` (1 to 32) released or pressed; any other id draws nothing.
void DrawButton(int id, ButtonLook look);

}  // namespace zentrix
