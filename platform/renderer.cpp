#include "platform/renderer.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/cell_encoder.h"
#include "platform/cursor_moves.h"

namespace zentrix {
namespace {

constexpr std::string_view kNotice = "Zentrix needs a terminal of at least 80 x 25 characters.";

constexpr std::string_view kResetAndClear = "\x1b[0m\x1b[2J";
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kHideCursor = "\x1b[?25l";

bool SameSize(TerminalSize a, TerminalSize b) {
    return a.cols == b.cols && a.rows == b.rows;
}

// Moves the terminal cursor to a 0-based terminal cell.
void AppendMove(std::string& out, RendererState& state, int row, int col) {
    AppendCursorMove(out, state.row, state.col, row, col);
    state.row = row;
    state.col = col;
}

void AppendHome(std::string& out, RendererState& state) {
    out += "\x1b[H";
    state.row = state.col = 0;
}

void AppendCursor(const ScreenView& view, RendererState& state, ScreenOrigin origin,
                  std::string& out) {
    if (!view.cursorVisible) {
        if (state.cursorShown != 0) out += kHideCursor;
        state.cursorShown = 0;
        // Where a shrinking window cannot hurt: xterm and st move the user's saved screen up
        // by the row the cursor stands on when the window gets smaller.
        if (state.row != 0 || state.col != 0) AppendHome(out, state);
        return;
    }
    int row = origin.row + std::clamp(view.cursorRow, 1, kScreenRows) - 1;
    int col = origin.col + std::clamp(view.cursorCol, 1, kScreenCols) - 1;
    if (state.row != row || state.col != col) AppendMove(out, state, row, col);
    if (state.cursorShown != 1) out += kShowCursor;
    state.cursorShown = 1;
}

// The notice's words laid out in lines no wider than `width`; a word longer than a line is cut.
std::vector<std::string_view> WrapNotice(int width, int maxLines) {
    std::vector<std::string_view> lines;
    std::string_view rest = kNotice;
    auto limit = static_cast<std::size_t>(width);
    while (!rest.empty() && static_cast<int>(lines.size()) < maxLines) {
        std::size_t take = rest.size();
        if (take > limit) {
            std::size_t space = rest.rfind(' ', limit);
            take = space == std::string_view::npos || space == 0 ? limit : space;
        }
        lines.push_back(rest.substr(0, take));
        rest.remove_prefix(take);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
    return lines;
}

std::string RenderNotice(RendererState& state, TerminalSize size) {
    std::string out;
    if (state.valid && SameSize(state.size, size)) return out;  // already on the terminal
    out += kResetAndClear;
    if (state.cursorShown != 0) out += kHideCursor;
    state = RendererState{};
    state.valid = true;
    state.size = size;
    state.cursorShown = 0;
    if (size.cols <= 0 || size.rows <= 0) return out;

    std::vector<std::string_view> lines = WrapNotice(size.cols, size.rows);
    int top = (size.rows - static_cast<int>(lines.size())) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int row = top + static_cast<int>(i);
        std::string_view line = lines[i];
        // Terminals without a pending wrap scroll when the bottom-right cell is written.
        if (row == size.rows - 1 && static_cast<int>(line.size()) == size.cols) {
            line.remove_suffix(1);
        }
        if (line.empty()) continue;
        AppendMove(out, state, row, (size.cols - static_cast<int>(line.size())) / 2);
        out += line;
        state.col += static_cast<int>(line.size());
        // A line that fills its row leaves the cursor waiting to wrap: where it stands then
        // is better not guessed, and the next move is an absolute one.
        if (state.col >= size.cols) state.row = state.col = -1;
    }
    AppendHome(out, state);
    return out;
}

}  // namespace

ScreenOrigin OriginFor(TerminalSize size) {
    return {(size.cols - kScreenCols) / 2, (size.rows - kScreenRows) / 2};
}

bool FitsScreen(TerminalSize size) {
    return size.cols >= kScreenCols && size.rows >= kScreenRows;
}

std::string RenderFrame(const ScreenView& view, RendererState& state, const TerminalTraits& traits,
                        TerminalSize size) {
    if (view.page == nullptr) return {};
    if (!FitsScreen(size)) return RenderNotice(state, size);

    std::string out;
    const Page& page = *view.page;
    bool full = !state.valid || !SameSize(state.size, size);
    if (full) {
        state.valid = true;
        state.size = size;
        state.cursorShown = -1;  // the terminal may have been reset behind our back
        AppendFullFrame(page, state, traits, size, out);
    } else if (page != state.shown) {
        AppendChangedCells(page, state, traits, size, out);
    }
    AppendCursor(view, state, OriginFor(size), out);
    return out;
}

std::string EnterModesSequence(const TerminalTraits& traits, bool mouse) {
    std::string out;
    if (!traits.linuxConsole) out += "\x1b[?1049h";
    out += kHideCursor;
    // Button presses, motion with or without a button, in the SGR form that has no limit on
    // the column. On the Linux console the mouse comes from gpm instead, and the console's
    // own reports would only double its events.
    if (mouse && !traits.linuxConsole) out += "\x1b[?1000h\x1b[?1003h\x1b[?1006h";
    // Bracketed paste: a paste arrives marked as one, never as keys that run commands.
    out += "\x1b[?2004h";
    return out;
}

std::string LeaveModesSequence(const TerminalTraits& traits) {
    // Every mouse mode goes off, whoever turned it on.
    std::string out = "\x1b[?2004l\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[0m";
    // What was drawn is cleared, with the cursor at the top: the Linux console has no
    // alternate screen, nor has GNU screen by default, and a terminal that has one throws
    // the cleared page away.
    out += "\x1b[H\x1b[2J";
    out += kShowCursor;
    if (!traits.linuxConsole) out += "\x1b[?1049l";
    return out;
}

}  // namespace zentrix
