// The program's own mouse pointer: one cell drawn in contrasting colours.
#pragma once

namespace zentrix {

// Moves the pointer to the 1-based cell (col, row); force redraws it where it is.
void DrawMouseCursor(int col, int row, bool force);

}  // namespace zentrix
