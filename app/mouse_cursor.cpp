#include "app/mouse_cursor.h"

#include <string>

#include "app/shell_state.h"
#include "platform/console.h"

namespace zentrix {
namespace {

// Rewrites the character of a cell in the current colours.
void Recolour(int row, int col) {
    SetCursor(row, col);
    PutText(std::string(1, static_cast<char>(ReadCell(row, col, 0))));
}

}  // namespace

void DrawMouseCursor(int col, int row, bool force) {
    bool moved = col > 0 && row > 0 && (col != MouseCursorCol || row != MouseCursorRow);
    if (!force && !moved) return;
    SetColor(MouseCursorAttr % 16, MouseCursorAttr / 16);
    Recolour(MouseCursorRow, MouseCursorCol);
    MouseCursorCol = col;
    MouseCursorRow = row;
    MouseCursorAttr = ReadCell(row, col, 1);
    if (MouseCursorAttr / 16 != 0) {
        SetColor(15, 0);
    } else {
        // Dark grey where the screen shows it; light grey where it would only blink.
        SetColor(0, ShowsBrightBackgrounds() ? 8 : 7);
    }
    Recolour(row, col);
    SetColor(7, 0);
}

}  // namespace zentrix
