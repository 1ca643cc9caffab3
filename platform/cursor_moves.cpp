#include "platform/cursor_moves.h"

#include <cstdlib>

#include "platform/append_number.h"

namespace zentrix {
namespace {

// "ESC [ n X", with the count left out where it is 1, as every terminal reads it.
void AppendRelative(std::string& out, int count, char final) {
    if (count == 0) return;
    out += "\x1b[";
    if (count > 1) AppendNumber(out, count);
    out += final;
}

int RelativeSize(int count) {
    return count == 0 ? 0 : 3 + (count > 1 ? DecimalDigits(count) : 0);
}

void AppendColumnMove(std::string& out, int fromCol, int col) {
    int delta = col - fromCol;
    if (delta == -1) {
        out += '\b';
    } else if (delta < 0) {
        AppendRelative(out, -delta, 'D');
    } else {
        AppendRelative(out, delta, 'C');
    }
}

int ColumnMoveSize(int fromCol, int col) {
    int delta = col - fromCol;
    return delta == -1 ? 1 : RelativeSize(std::abs(delta));
}

void AppendAbsolute(std::string& out, int row, int col) {
    out += "\x1b[";
    if (row > 0 || col > 0) AppendNumber(out, row + 1);
    if (col > 0) {
        out += ';';
        AppendNumber(out, col + 1);
    }
    out += 'H';
}

int AbsoluteSize(int row, int col) {
    return 3 + (row > 0 || col > 0 ? DecimalDigits(row + 1) : 0) +
           (col > 0 ? 1 + DecimalDigits(col + 1) : 0);
}

enum class Way {
    kNone,       // already there
    kAbsolute,   // to the cell by its row and column
    kRelative,   // up or down, then left or right
    kFromStart,  // up or down, a carriage return, then right
};

// The shortest way, chosen by counting bytes: moves are made often, and only one is sent.
// Of ways of the same length the first in the order above is taken.
Way ShortestWay(int fromRow, int fromCol, int row, int col, int& size) {
    size = 0;
    if (fromRow == row && fromCol == col) return Way::kNone;
    Way best = Way::kAbsolute;
    size = AbsoluteSize(row, col);
    if (fromRow >= 0 && fromCol >= 0) {
        int vertical = RelativeSize(std::abs(row - fromRow));
        int relative = vertical + ColumnMoveSize(fromCol, col);
        if (relative < size) {
            best = Way::kRelative;
            size = relative;
        }
        // A carriage return reaches the first column in one byte.
        int fromStart = vertical + 1 + ColumnMoveSize(0, col);
        if (fromStart < size) {
            best = Way::kFromStart;
            size = fromStart;
        }
    }
    return best;
}

}  // namespace

void AppendCursorMove(std::string& out, int fromRow, int fromCol, int row, int col) {
    int size = 0;
    Way way = ShortestWay(fromRow, fromCol, row, col, size);
    if (way == Way::kNone) return;
    if (way == Way::kAbsolute) {
        AppendAbsolute(out, row, col);
        return;
    }
    AppendRelative(out, std::abs(row - fromRow), row > fromRow ? 'B' : 'A');
    if (way == Way::kFromStart) out += '\r';
    AppendColumnMove(out, way == Way::kFromStart ? 0 : fromCol, col);
}

int CursorMoveSize(int fromRow, int fromCol, int row, int col) {
    int size = 0;
    ShortestWay(fromRow, fromCol, row, col, size);
    return size;
}

}  // namespace zentrix
