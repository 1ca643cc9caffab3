#include "platform/cursor_moves.h"

#include <cstdlib>
#include <string_view>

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

// One row down and one row up: index and reverse index ("\033" is ESC; a hexadecimal
// escape would take the D for a digit).
constexpr std::string_view kIndex = "\033D";
constexpr std::string_view kReverseIndex = "\033M";

// Up to three backspaces are shorter than "ESC [ n D".
constexpr int kMostBackspaces = 3;

void AppendColumnMove(std::string& out, int fromCol, int col) {
    int delta = col - fromCol;
    if (delta < 0 && -delta <= kMostBackspaces) {
        out.append(static_cast<std::size_t>(-delta), '\b');
    } else if (delta < 0) {
        AppendRelative(out, -delta, 'D');
    } else {
        AppendRelative(out, delta, 'C');
    }
}

int ColumnMoveSize(int fromCol, int col) {
    int delta = col - fromCol;
    return delta < 0 && -delta <= kMostBackspaces ? -delta : RelativeSize(std::abs(delta));
}

// One row down or up is index or reverse index, a byte shorter than "ESC [ B" and "ESC [ A".
// They scroll only from the bottom or the top row, which a move towards another row of the
// screen never starts from.
void AppendRowMove(std::string& out, int fromRow, int row) {
    int delta = row - fromRow;
    if (delta == 1) {
        out += kIndex;
    } else if (delta == -1) {
        out += kReverseIndex;
    } else {
        AppendRelative(out, std::abs(delta), delta > 0 ? 'B' : 'A');
    }
}

int RowMoveSize(int fromRow, int row) {
    int delta = row - fromRow;
    if (delta == 1) return static_cast<int>(kIndex.size());
    if (delta == -1) return static_cast<int>(kReverseIndex.size());
    return RelativeSize(std::abs(delta));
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
        int vertical = RowMoveSize(fromRow, row);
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
    AppendRowMove(out, fromRow, row);
    if (way == Way::kFromStart) out += '\r';
    AppendColumnMove(out, way == Way::kFromStart ? 0 : fromCol, col);
}

int CursorMoveSize(int fromRow, int fromCol, int row, int col) {
    int size = 0;
    ShortestWay(fromRow, fromCol, row, col, size);
    return size;
}

}  // namespace zentrix
