#include "platform/cell_encoder.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/append_number.h"
#include "platform/cp437.h"
#include "platform/cursor_moves.h"
#include "platform/palette.h"

namespace zentrix {
namespace {

constexpr int kCells = kScreenCols * kScreenRows;

// What each of the 256 codes sends on this terminal, looked up once for a whole frame: a
// frame asks about its cells many times over.
struct Glyphs {
    std::array<std::string_view, 256> bytes;
    std::array<bool, 256> blank;

    explicit Glyphs(const TerminalTraits& traits) {
        for (int ch = 0; ch < 256; ++ch) {
            bytes[ch] = GlyphBytes(static_cast<std::uint8_t>(ch), traits.utf8, traits.charset);
            blank[ch] = bytes[ch] == " ";
        }
    }
};

// The colours in force and the cursor, as one attempt at writing leaves them. What the
// cells show afterwards needs no record of its own: every attempt ends with all of them right.
struct Pen {
    int attr;
    int row;
    int col;
};

// One attempt at writing the changed cells, with its own copy of the terminal's pen.
struct Writer {
    const Page& wanted;
    const TerminalTraits& traits;
    const Glyphs& glyphs;
    ScreenOrigin origin;
    TerminalSize size;
    Pen pen;
    std::array<bool, kCells> pending{};  // still to be written in this frame
    std::string out;

    bool Blank(int index) const { return glyphs.blank[wanted[index].ch]; }

    // Whether a cell written with the colours in force shows as it should. A blank, too,
    // keeps its foreground colour: what the terminal is asked about a cell, it answers.
    bool PenFits(int index) const { return pen.attr == wanted[index].attr; }

    void SetPen(int index) {
        if (PenFits(index)) return;
        AppendColorChange(out, wanted[index].attr, pen.attr, traits.colors);
        pen.attr = wanted[index].attr;
    }

    void Done(int index) { pending[index] = false; }

    // Whether the cells from `first` up to `end` (one row) show right, take the colours in
    // force, and are written again in at most `limit` bytes.
    bool RewriteFits(int first, int end, int limit) const {
        std::size_t bytes = 0;
        for (int i = first; i < end; ++i) {
            if (pending[i] || !PenFits(i)) return false;
            bytes += glyphs.bytes[wanted[i].ch].size();
            if (bytes > static_cast<std::size_t>(limit)) return false;
        }
        return true;
    }

    // Moves to a cell of the screen. On the same row, cells that already show right and
    // take the colours in force may be written again when that is shorter than a jump.
    void MoveTo(int index) {
        int screenRow = index / kScreenCols, screenCol = index % kScreenCols;
        int row = origin.row + screenRow, col = origin.col + screenCol;
        if (pen.row == row && pen.col == col) return;
        int from = pen.col - origin.col;
        int rowStart = screenRow * kScreenCols;
        if (pen.row == row && from >= 0 && from < screenCol &&
            RewriteFits(rowStart + from, rowStart + screenCol,
                        CursorMoveSize(pen.row, pen.col, row, col))) {
            for (int i = rowStart + from; i < rowStart + screenCol; ++i) {
                out += glyphs.bytes[wanted[i].ch];
            }
        } else {
            AppendCursorMove(out, pen.row, pen.col, row, col);
        }
        pen.row = row;
        pen.col = col;
    }

    // After the last column the terminal holds a pending wrap; where the next character
    // would land is better not guessed, so the next cell is reached by an absolute move.
    void Advance(int cells) { pen.col = pen.col + cells < size.cols ? pen.col + cells : -1; }

    // Erases a blank run with one sequence when that is shorter. The run may pass over
    // cells still to be written (they are written after it); it ends with the last cell
    // it completes. The cursor does not move.
    bool TryErase(int index) {
        if (!traits.eraseInColor) return false;
        int rowStart = index - index % kScreenCols, rowEnd = rowStart + kScreenCols;
        int last = index, reach = index;  // reach: the last cell the erase may cover
        for (int i = index + 1; i < rowEnd; ++i) {
            bool fits = Blank(i) && PenFits(i);
            if (!pending[i] && !fits) break;
            if (pending[i] && fits) last = i;
            reach = i;
        }
        int count = last - index + 1;
        // Erasing to the end of the line is shortest, where the screen ends with the terminal's
        // line and nothing after the run needs keeping.
        bool toLineEnd = reach == rowEnd - 1 && origin.col + kScreenCols == size.cols;
        int bytes = toLineEnd ? 3 : 3 + DecimalDigits(count);
        // Writing the blanks would also leave the cursor past them.
        if (bytes + 3 >= count) return false;
        out += "\x1b[";
        if (toLineEnd) {
            out += 'K';
        } else {
            AppendNumber(out, count);
            out += 'X';
        }
        for (int i = index; i <= last; ++i) {
            if (pending[i] && Blank(i) && PenFits(i)) Done(i);
        }
        return true;
    }

    // Writes a run of one glyph with a repeat sequence when that is shorter.
    bool TryRepeat(int index) {
        if (!traits.repeatGlyph) return false;
        int rowEnd = index - index % kScreenCols + kScreenCols;
        int last = index;
        for (int i = index + 1; i < rowEnd && wanted[i].ch == wanted[index].ch && PenFits(i); ++i) {
            if (pending[i]) last = i;
        }
        int repeats = last - index;
        std::string_view glyph = glyphs.bytes[wanted[index].ch];
        std::size_t bytes = 3 + (repeats > 1 ? DecimalDigits(repeats) : 0);
        if (repeats < 1 || bytes >= glyph.size() * static_cast<std::size_t>(repeats)) return false;
        out += glyph;
        out += "\x1b[";
        if (repeats > 1) AppendNumber(out, repeats);
        out += 'b';
        for (int i = index; i <= last; ++i) Done(i);
        Advance(repeats + 1);
        return true;
    }

    void Write(int index) {
        MoveTo(index);
        SetPen(index);
        if (Blank(index) && TryErase(index)) return;
        if (TryRepeat(index)) return;
        out += glyphs.bytes[wanted[index].ch];
        Done(index);
        Advance(1);
    }

    // Row by row, as the cells come.
    void WriteInReadingOrder() {
        for (int i = 0; i < kCells; ++i) {
            if (pending[i]) Write(i);
        }
    }

    // One colour after the other: the colours in force first, then the commonest.
    void WriteByColour() {
        std::array<int, 256> count{};
        std::array<bool, 256> fitsPen;
        fitsPen.fill(true);
        for (int i = 0; i < kCells; ++i) {
            if (!pending[i]) continue;
            ++count[wanted[i].attr];
            if (!PenFits(i)) fitsPen[wanted[i].attr] = false;
        }
        std::vector<int> order;
        // The pending cells grouped by colour, each group in reading order.
        std::array<int, 256> groupStart{};
        int cells = 0;
        for (int attr = 0; attr < 256; ++attr) {
            groupStart[attr] = cells;
            cells += count[attr];
            if (count[attr] > 0) order.push_back(attr);
        }
        std::vector<int> grouped(static_cast<std::size_t>(cells));
        std::array<int, 256> filled = groupStart;
        for (int i = 0; i < kCells; ++i) {
            if (pending[i]) grouped[static_cast<std::size_t>(filled[wanted[i].attr]++)] = i;
        }
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            if (fitsPen[a] != fitsPen[b]) return fitsPen[a];
            return count[a] > count[b];
        });
        for (int attr : order) {
            for (int k = groupStart[attr]; k < groupStart[attr] + count[attr]; ++k) {
                // Erases and repeats of earlier cells may have done this one already.
                int i = grouped[static_cast<std::size_t>(k)];
                if (pending[i]) Write(i);
            }
        }
    }
};

// Cells whose bytes show the same glyph in the same colours (code 0, 32 and 255 are all blank).
bool LooksSame(const Cell& shown, const Cell& wanted, const Glyphs& glyphs) {
    return shown.attr == wanted.attr &&
           (shown.ch == wanted.ch || glyphs.bytes[shown.ch] == glyphs.bytes[wanted.ch]);
}

// The colour of most blank cells, which a clear in that colour leaves right.
std::uint8_t CommonestBlankAttr(const Page& page, const Glyphs& glyphs) {
    std::array<int, 256> count{};
    for (const Cell& cell : page) {
        if (glyphs.blank[cell.ch]) ++count[cell.attr];
    }
    return static_cast<std::uint8_t>(std::max_element(count.begin(), count.end()) - count.begin());
}

// Clears the terminal for a new full frame of `wanted` and sets `state` to match. Where the
// terminal erases in the current background colour, the screen is erased in the colour of
// most of its blank cells and only the other cells are left to write; returns false when
// every cell must still be written.
bool AppendClear(const Page& wanted, RendererState& state, const TerminalTraits& traits,
                 const Glyphs& glyphs, TerminalSize size, std::string& out) {
    state.row = state.col = -1;
    if (!traits.eraseInColor) {
        out += "\x1b[0m\x1b[2J";
        state.attr = -1;
        return false;
    }
    std::uint8_t attr = CommonestBlankAttr(wanted, glyphs);
    // Both colours from a clean pen: "ESC [ 0 ;" in front of what sets them, unless that
    // already starts from a reset (the console's form does).
    std::string sgr;
    AppendColorChange(sgr, attr, -1, traits.colors);
    sgr.erase(0, 2);
    bool exact = size.cols == kScreenCols && size.rows == kScreenRows;
    // Around a centred screen the terminal keeps its own colours.
    out += exact ? "\x1b[" : "\x1b[0m\x1b[2J\x1b[";
    if (sgr.rfind("0;", 0) != 0 && sgr.rfind("0m", 0) != 0) out += "0;";
    out += sgr;
    if (exact) {
        out += "\x1b[2J";
    } else {
        ScreenOrigin origin = OriginFor(size);
        for (int row = 0; row < kScreenRows; ++row) {
            AppendCursorMove(out, state.row, state.col, origin.row + row, origin.col);
            state.row = origin.row + row;
            state.col = origin.col;
            out += "\x1b[";
            AppendNumber(out, kScreenCols);
            out += 'X';
        }
    }
    state.attr = attr;
    state.shown.fill(Cell{' ', attr});
    return true;
}

// Writes the cells that differ from `state.shown` (every cell, when `everything` is set).
void WriteCells(const Page& wanted, RendererState& state, const TerminalTraits& traits,
                const Glyphs& glyphs, TerminalSize size, bool everything, std::string& out) {
    const Pen pen{state.attr, state.row, state.col};
    Writer byRow{wanted, traits, glyphs, OriginFor(size), size, pen, {}, {}};
    bool any = false;
    for (int i = 0; i < kCells; ++i) {
        byRow.pending[i] = everything || !LooksSame(state.shown[i], wanted[i], glyphs);
        any = any || byRow.pending[i];
    }
    if (!any) {
        state.shown = wanted;
        return;
    }
    Writer byColour = byRow;
    byRow.WriteInReadingOrder();
    byColour.WriteByColour();
    Writer& best = byColour.out.size() < byRow.out.size() ? byColour : byRow;
    out += best.out;
    state.attr = best.pen.attr;
    state.row = best.pen.row;
    state.col = best.pen.col;
    state.shown = wanted;
}

}  // namespace

void AppendFullFrame(const Page& wanted, RendererState& state, const TerminalTraits& traits,
                     TerminalSize size, std::string& out) {
    const Glyphs glyphs(traits);
    const bool cleared = AppendClear(wanted, state, traits, glyphs, size, out);
    WriteCells(wanted, state, traits, glyphs, size, !cleared, out);
}

void AppendChangedCells(const Page& wanted, RendererState& state, const TerminalTraits& traits,
                        TerminalSize size, std::string& out) {
    WriteCells(wanted, state, traits, Glyphs(traits), size, false, out);
}

}  // namespace zentrix
