// The shell's own state: the mouse, the software pointer and the start-up cursor row.
#pragma once

namespace zentrix {

extern bool MousePresent;
extern bool CursorRedraw;  // the next pointer draw happens even if the mouse did not move
extern int StartRow;       // where the cursor goes back at exit
extern int PressCol;       // 0-based cell of the last mouse press
extern int PressRow;
extern int MouseCursorCol;  // 1-based cell where the pointer is drawn
extern int MouseCursorRow;
extern int MouseCursorAttr;  // the colours that cell shows once the pointer leaves it

void ResetShellState();

}  // namespace zentrix
