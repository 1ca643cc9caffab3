#include "app/mouse_cursor.h"

#include <string>

#include "app/shell_state.h"
#include "core/state/colors.h"
#include "platform/console.h"

namespace zentrix {
namespace {

// Rewrites the character of a cell in the current colours.
void Recolour(int row, int col) {
    SetCursor(row, col);
    PutText(std::string(1, static_cast<char>(ReadCell(row, col, 0))));
}

ColorRole PointerColorsOver(int attr) {
    if (attr / 16 != 0) return kPointerOverColorColors;
    return ShowsBrightBackgrounds() ? kPointerOverBlackColors : kPointerOverBlackNoBrightColors;
}

// The pointer owns its cell's colours until it moves on. Whatever draws on that cell in the
// meantime (a button lit or put out, the panel taken away) replaces the pointer's colours with
// the cell's new ones, and those are what the cell must keep once the pointer leaves.
void TakeColoursDrawnUnderPointer() {
    const int shown = ReadCell(MouseCursorRow, MouseCursorCol, 1);
    const ColorRole pointer = PointerColorsOver(MouseCursorAttr);
    if (shown != pointer.bg * 16 + pointer.fg) MouseCursorAttr = shown;
}

}  // namespace

void DrawMouseCursor(int col, int row, bool force) {
    bool moved = col > 0 && row > 0 && (col != MouseCursorCol || row != MouseCursorRow);
    if (!force && !moved) return;
    TakeColoursDrawnUnderPointer();
    SetColor(MouseCursorAttr % 16, MouseCursorAttr / 16);
    Recolour(MouseCursorRow, MouseCursorCol);
    MouseCursorCol = col;
    MouseCursorRow = row;
    MouseCursorAttr = ReadCell(row, col, 1);
    SetColor(PointerColorsOver(MouseCursorAttr));
    Recolour(row, col);
    SetColor(kPlainColors);
}

}  // namespace zentrix
