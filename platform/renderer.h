// Shows page 0 on the terminal: sends only the cells that changed since the last frame.
#pragma once

#include <string>

#include "platform/backend.h"
#include "platform/screen_model.h"
#include "platform/terminal_traits.h"

namespace zentrix {

// What the program wants the terminal to show.
struct ScreenView {
    const Page* page = nullptr;
    int cursorRow = 1;  // 1-based output position, where the text cursor stands
    int cursorCol = 1;
    bool cursorVisible = true;
};

// What the renderer believes the terminal shows now.
struct RendererState {
    bool valid = false;  // false: the next frame repaints everything
    TerminalSize size;
    Page shown;
    int attr = -1;  // colour in force on the terminal, -1 unknown
    int row = -1;   // terminal cursor, 0-based terminal cell, -1 unknown
    int col = -1;
    int cursorShown = -1;  // -1 unknown, 0 hidden, 1 shown
};

// Top-left terminal cell (0-based) of the centred 80 x 25 screen; negative when the
// terminal is too small.
struct ScreenOrigin {
    int col = 0;
    int row = 0;
};
ScreenOrigin OriginFor(TerminalSize size);
bool FitsScreen(TerminalSize size);

// The bytes that bring the terminal from `state` to `view`, and updates `state`.
// Empty when nothing changed. A terminal smaller than 80 x 25 gets a notice asking for
// a larger one instead of the screen.
std::string RenderFrame(const ScreenView& view, RendererState& state, const TerminalTraits& traits,
                        TerminalSize size);

// Sequences that enter and leave the program's terminal modes (alternate screen, hidden
// cursor, bracketed paste, mouse reporting when `mouse` is set). Leaving turns every mouse
// mode off, clears what was drawn and restores the colours.
std::string EnterModesSequence(const TerminalTraits& traits, bool mouse);
std::string LeaveModesSequence(const TerminalTraits& traits);

}  // namespace zentrix
