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

// One row down or up is index or reverse index, a byte shorter than "ESC [ B" and "ESC [ A".
// They scroll only from the bottom or the top row, which a move towards another row of the
// screen never starts from.
void AppendRowMove(std::string& out, int fromRow, int row) {
    int delta = row - fromRow;
    if (delta == 1) {
        out +=
            "\x1b"
            "D";
    } else if (delta == -1) {
        out += "\x1bM";
    } else {
        AppendRelative(out, std::abs(delta), delta > 0 ? 'B' : 'A');
    }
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

void KeepShorter(std::string& best, const std::string& candidate) {
    if (candidate.size() < best.size()) best = candidate;
}

}  // namespace

void AppendCursorMove(std::string& out, int fromRow, int fromCol, int row, int col) {
    if (fromRow == row && fromCol == col) return;
    std::string best;
    AppendAbsolute(best, row, col);
    if (fromRow >= 0 && fromCol >= 0) {
        std::string relative;
        AppendRowMove(relative, fromRow, row);
        std::string fromStart = relative;
        AppendColumnMove(relative, fromCol, col);
        KeepShorter(best, relative);
        // A carriage return reaches the first column in one byte.
        fromStart += '\r';
        AppendColumnMove(fromStart, 0, col);
        KeepShorter(best, fromStart);
    }
    out += best;
}

}  // namespace zentrix
