// The text screen operations on the in-memory pages. What they draw reaches the terminal
// at the next PresentScreen, which the waits, PollKey and GetMouse call.
#include <algorithm>

#include "platform/console.h"
#include "platform/console_state.h"

namespace zentrix {
namespace {

ScreenState& Screen() {
    return Console().screen;
}

// Maps 1-based coordinates to row-major order, so row 2, column 1 is index 80; callers keep both
// in range.
Cell& At(Page& page, int row, int col) {
    return page[(row - 1) * kScreenCols + (col - 1)];
}

// The clamp means any count of 25 or more blanks the whole page in the current attribute.
void ScrollUp(int rows) {
    ScreenState& s = Screen();
    Page& page = s.pages[0];
    rows = std::min(rows, kScreenRows);
    const Cell blank{' ', s.attr};
    std::copy(page.begin() + rows * kScreenCols, page.end(), page.begin());
    std::fill(page.end() - rows * kScreenCols, page.end(), blank);
    s.changed = true;
}

// Brings a position that control codes or wrapping moved below the last row back onto it.
void ScrollIntoView() {
    ScreenState& s = Screen();
    if (s.row > kScreenRows) {
        ScrollUp(s.row - kScreenRows);
        s.row = kScreenRows;
    }
}

// Scrolling waits until a glyph actually lands, so a wrap at the bottom row only scrolls when more
// text follows.
void WriteGlyph(std::uint8_t ch) {
    ScreenState& s = Screen();
    ScrollIntoView();
    At(s.pages[0], s.row, s.col) = Cell{ch, s.attr};
    if (++s.col > kScreenCols) {
        s.col = 1;
        ++s.row;
    }
}

void WriteControl(std::uint8_t code) {
    ScreenState& s = Screen();
    switch (code) {
        case 7:
            s.bell = true;
            break;
        case 8:
            if (s.col > 1) --s.col;
            break;
        case 9: {
            ScrollIntoView();
            // Tab stops fall every 8 columns: column 1 goes to 9 and column 9 to 17; from column
            // 75 the blanks fill 75 to 80 and then wrap.
            int next = ((s.col - 1) / 8 + 1) * 8 + 1;
            while (s.col < next && s.col <= kScreenCols) {
                At(s.pages[0], s.row, s.col) = Cell{' ', s.attr};
                ++s.col;
            }
            if (s.col > kScreenCols) {
                s.col = 1;
                ++s.row;
            }
            break;
        }
        case 10:
            s.col = 1;
            ++s.row;
            break;
        case 13:
            s.col = 1;
            break;
    }
}

bool IsControl(std::uint8_t code) {
    return code == 7 || code == 8 || code == 9 || code == 10 || code == 13;
}

}  // namespace

int SetColor(int fg, int bg) {
    ScreenState& s = Screen();
    // Returns the old colours as bg * 65536 + fg, so attribute 0x1E gives 65550.
    int previous = (s.attr >> 4) * 65536 + (s.attr & 0x0F);
    s.attr = static_cast<std::uint8_t>(((bg & 0x0F) << 4) | (fg & 0x0F));
    return previous;
}

void SetCursor(int row, int col, int visible) {
    ScreenState& s = Screen();
    // 0 keeps that coordinate; if either one is out of range, neither of them moves.
    bool rowOk = row == 0 || (row >= 1 && row <= kScreenRows);
    bool colOk = col == 0 || (col >= 1 && col <= kScreenCols);
    if (rowOk && colOk) {
        if (row != 0) s.row = row;
        if (col != 0) s.col = col;
    }
    if (visible != -1) s.cursorVisible = visible != 0;
    s.pendingWrap = false;
    s.changed = true;
}

int GetCursorRow() {
    return Screen().row;
}

void PutText(std::string_view text) {
    if (text.empty()) return;
    ScreenState& s = Screen();
    // Sets the row past the bottom so that the next glyph, or ScrollIntoView below, scrolls by one
    // line first.
    if (s.pendingWrap) {
        s.pendingWrap = false;
        s.col = 1;
        s.row = kScreenRows + 1;
    }
    bool lastWasGlyph = false;
    for (char c : text) {
        auto code = static_cast<std::uint8_t>(c);
        lastWasGlyph = !IsControl(code);
        if (lastWasGlyph) {
            WriteGlyph(code);
        } else {
            WriteControl(code);
        }
    }
    if (s.row > kScreenRows) {
        // Only a glyph written at column 80 of row 25 ends at row 26, column 1; a control code
        // that got there scrolls now.
        if (lastWasGlyph && s.col == 1 && s.row == kScreenRows + 1) {
            // The text filled the bottom-right cell: the line break waits for more text.
            s.row = kScreenRows;
            s.col = kScreenCols;
            s.pendingWrap = true;
        } else {
            ScrollIntoView();
        }
    }
    s.changed = true;
}

void PutLine(std::string_view text) {
    PutText(text);
    PutText("\r\n");
}

void ClearScreen() {
    ScreenState& s = Screen();
    s.pages[0].fill(Cell{' ', s.attr});
    s.row = 1;
    s.col = 1;
    s.pendingWrap = false;
    s.changed = true;
}

void CopyPage(int from, int to) {
    // Only pages 0 and 1 exist; a copy into page 1 does not mark the screen changed, because only
    // page 0 is shown.
    if (from == to || from < 0 || from > 1 || to < 0 || to > 1) return;
    ScreenState& s = Screen();
    s.pages[to] = s.pages[from];
    if (to == 0) s.changed = true;
}

int ReadCell(int row, int col, int what) {
    // Out-of-range cells read as 0; what 0 returns the character and anything else the attribute.
    if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return 0;
    const Cell& cell = At(Screen().pages[0], row, col);
    return what == 0 ? cell.ch : cell.attr;
}

}  // namespace zentrix
