// The mouse as the program sees it: a 0-based screen cell and the buttons held.
#include "platform/console.h"
#include "platform/console_state.h"

namespace zentrix {

int GetMouse(int& col, int& row, int& wheel, int& buttons, int& clip) {
    PresentScreen();
    ConsoleState& c = Console();
    if (!c.mouse) {
        col = row = wheel = buttons = -1;
        return 1;
    }
    PumpInput();
    InputState& in = c.input;
    // One report per call, so a press and its release that arrive together are both seen.
    if (!in.mouse.empty()) {
        in.pointer = in.mouse.front();
        in.mouse.pop_front();
        in.activity = true;
    }
    col = in.pointer.col;
    row = in.pointer.row;
    buttons = in.pointer.buttons;
    wheel = 0;
    clip = 0;
    return 0;
}

int SetMouse(int col, int row, int /*visible*/, int /*clip*/) {
    ConsoleState& c = Console();
    if (!c.mouse) return 1;
    // A terminal's own pointer cannot be moved: the reported position moves until the
    // terminal reports the mouse again.
    if (col >= 0) c.input.pointer.col = col;
    if (row >= 0) c.input.pointer.row = row;
    return 0;
}

}  // namespace zentrix
