// The shortest way to move the terminal cursor, from where it stands to a cell.
#pragma once

#include <string>

namespace zentrix {

// Appends the fewest bytes that take the cursor from (fromRow, fromCol) to (row, col),
// 0-based terminal cells; a negative `from` coordinate means the position is unknown, and
// then only an absolute move is used. Only moves that cannot scroll are used.
void AppendCursorMove(std::string& out, int fromRow, int fromCol, int row, int col);
// How many bytes AppendCursorMove would append.
int CursorMoveSize(int fromRow, int fromCol, int row, int col);

}  // namespace zentrix
