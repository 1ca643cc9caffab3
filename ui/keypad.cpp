// The keypad: where each button stands, what it says, and its colours.
#include "ui/keypad.h"

#include <array>
#include <string_view>

#include "core/state/colors.h"
#include "core/state/flags.h"
#include "core/state/registers.h"
#include "platform/console.h"

namespace zentrix {

// Captions of the four glyph buttons. CaptionOf reads them at each draw, so a new glyph set shows
// on the next redraw.
std::string GlyphDivide;
std::string GlyphSqrt;
std::string GlyphPower;
std::string GlyphSquare;

// Each view is copied into a std::string, so the GlyphSet passed in need not outlive this call.
void SetGlyphs(const GlyphSet& glyphs) {
    GlyphDivide = glyphs.divide;
    GlyphSqrt = glyphs.sqrt;
    GlyphPower = glyphs.power;
    GlyphSquare = glyphs.square;
}

void ResetGlyphs() {
    SetGlyphs(kPlainGlyphs);
}

namespace {

// The start values hold from the beginning, not only after the first reset.
[[maybe_unused]] const bool kStarted = (ResetGlyphs(), true);

// One keypad button's place on the screen and its fixed caption.
struct ButtonPlace {
    int row;
    int col;
    int rows;                  // 3 for "+" and "=", whose caption stands in the middle row
    std::string_view caption;  // empty: one of the four glyph captions
};

// Indexed by the button's number - 1. Captions are code page 437 text.
constexpr std::array<ButtonPlace, kButtonCount> kButtons{{
    {11, 26, 1, {}},        {11, 30, 1, " % "},    {11, 34, 1, {}},    {11, 38, 1, " * "},
    {11, 42, 1, " - "},     {13, 26, 1, {}},       {13, 30, 1, " 7 "}, {13, 34, 1, " 8 "},
    {13, 38, 1, " 9 "},     {13, 42, 3, " + "},    {15, 26, 1, {}},    {15, 30, 1, " 4 "},
    {15, 34, 1, " 5 "},     {15, 38, 1, " 6 "},    {17, 26, 1, " x!"}, {17, 30, 1, " 1 "},
    {17, 34, 1, " 2 "},     {17, 38, 1, " 3 "},    {17, 42, 3, " = "}, {19, 26, 1, "MOD"},
    {19, 30, 1, "   0   "}, {19, 38, 1, " . "},    {11, 49, 1, " M+"}, {11, 53, 1, "OFF"},
    {13, 49, 1, " M-"},     {13, 53, 1, " AC"},    {15, 49, 1, " MR"}, {15, 53, 1, " C "},
    {17, 49, 1, " MC"},     {17, 53, 1, " \x0e "}, {19, 49, 1, "+/-"}, {19, 53, 1, " ? "},
}};

// No range check is made here: the id must be 1 to 32. AreaOf and DrawButton test IsKeypadButton
// before calling.
const ButtonPlace& PlaceOf(ButtonId id) {
    return kButtons[ButtonNumber(id) - 1];
}

// The four glyph buttons have empty captions in the table and take theirs from the globals; every
// other button uses its table text.
std::string_view CaptionOf(ButtonId id) {
    switch (id) {
        case ButtonId::kSquareRoot:
            return GlyphSqrt;
        case ButtonId::kDivide:
            return GlyphDivide;
        case ButtonId::kSquare:
            return GlyphSquare;
        case ButtonId::kPower:
            return GlyphPower;
        default:
            return PlaceOf(id).caption;
    }
}

// Sound is lit while SoundOn is set, and MR while memory holds anything other than "0".
bool Highlighted(ButtonId id) {
    return (id == ButtonId::kSound && SoundOn) ||
           (id == ButtonId::kMemoryRecall && MemoryValue != "0");
}

}  // namespace

// Glyph buttons count as 3 wide because their table caption is empty. The "0" button is 7 wide,
// columns 30 to 36 of row 19, and "+" and "=" are 3 rows high.
ButtonArea AreaOf(ButtonId id) {
    if (!IsKeypadButton(id)) return {};
    const ButtonPlace& b = PlaceOf(id);
    int width = b.caption.empty() ? 3 : static_cast<int>(b.caption.size());
    return {b.row, b.col, width, b.rows};
}

// A pressed button ignores its highlight; for any id, the colours end at the plain ones.
void DrawButton(ButtonId id, ButtonLook look) {
    if (look == Pressed) {
        SetColor(kPressedCaptionColors);
    } else {
        SetColor(kCaptionColors);
        if (IsKeypadButton(id) && Highlighted(id)) SetColor(kHighlightColors);
    }
    if (IsKeypadButton(id)) {
        const ButtonPlace& b = PlaceOf(id);
        std::string_view caption = CaptionOf(id);
        if (b.rows == 1) {
            SetCursor(b.row, b.col);
            PutText(caption);
        } else {
            // For "+" (rows 13 to 15 at column 42) the top and bottom rows are written as three
            // blanks, so the whole three-row area takes the caption colour.
            for (int r = 0; r < 3; ++r) {
                SetCursor(b.row + r, b.col);
                PutText(r == 1 ? caption : "   ");
            }
        }
    }
    SetColor(kPlainColors);
}

}  // namespace zentrix
