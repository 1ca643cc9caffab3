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
        AppendRelative(relative, std::abs(row - fromRow), row > fromRow ? 'B' : 'A');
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
