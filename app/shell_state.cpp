#include "app/shell_state.h"

namespace zentrix {

bool MousePresent = true;
bool CursorRedraw = false;
int StartRow = 1;
int PressCol = 0;
int PressRow = 0;
int MouseCursorCol = 1;
int MouseCursorRow = 1;
int MouseCursorAttr = 0x07;

void ResetShellState() {
    MousePresent = true;
    CursorRedraw = false;
    StartRow = 1;
    PressCol = PressRow = 0;
    MouseCursorCol = MouseCursorRow = 1;
    MouseCursorAttr = 0x07;
}

}  // namespace zentrix
