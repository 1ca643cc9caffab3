#include "app/shell_state.h"

namespace zentrix {

bool MousePresent;
bool CursorRedraw;
int StartRow;
int PressCol;
int PressRow;
int MouseCursorCol;
int MouseCursorRow;
int MouseCursorAttr;

void ResetShellState() {
    MousePresent = true;
    CursorRedraw = false;
    StartRow = 1;
    PressCol = PressRow = 0;
    MouseCursorCol = MouseCursorRow = 1;
    MouseCursorAttr = 0x07;
}

namespace {
// The start values hold from the beginning, not only after the first reset.
[[maybe_unused]] const bool kStarted = (ResetShellState(), true);
}  // namespace

}  // namespace zentrix
