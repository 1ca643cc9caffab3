/*
 * Runs the calculator. StartCalculator resets every piece of state, probes the mouse, saves the
 * screen and draws the keypad. MainLoop then repeats MainLoopPass until Shutdown ends the process.
 * Each pass takes at most one key and draws it pressed, samples the mouse, takes a mouse press,
 * and on release runs the pressed button through ExecuteButton. Between passes loop.activeButton
 * carries a press to its release, so a key press and a mouse press take the same release path.
 */
#include "app/shell.h"

#include <optional>
#include <string>

#include "app/clipboard.h"
#include "app/hit_map.h"
#include "app/key_map.h"
#include "app/locale.h"
#include "app/mouse_cursor.h"
#include "app/shell_state.h"
#include "core/calculator.h"
#include "core/state/flags.h"
#include "core/state/registers.h"
#include "platform/console.h"
#include "ui/about.h"
#include "ui/display.h"
#include "ui/frame.h"
#include "ui/keypad.h"

namespace zentrix {
namespace {

// The loop's own state between passes.
struct LoopState {
    // The number of a ButtonId, signed. 0: idle; -N: button N is drawn pressed and waits for its
    // release; +N only inside a pass: a key has just selected button N.
    int activeButton = 0;
    // The last mouse sample, in 0-based cells.
    int mouseCol = 0;
    int mouseRow = 0;
    int mouseButtons = 0;
};
// There is one loop state for the process; StartCalculator replaces it with a fresh one.
LoopState loop;

// A paste is not a key: it runs no button, and takes effect at once.
void TakeKey() {
    const std::string key = PollKey();
    if (key.empty()) {
        if (std::optional<Paste> paste = PollPaste()) EnterPaste(*paste);
        return;
    }
    const ButtonId id = LookupKey(key);
    // Only a positive value marks a key; ShowKeyPress then draws it pressed in this same pass.
    if (id != ButtonId::kNone) loop.activeButton = ButtonNumber(id);
}

void ShowKeyPress() {
    if (loop.activeButton < 1) return;
    DrawButton(ButtonId{loop.activeButton}, Pressed);
    if (SoundOn) {
        KeyClick();
    } else {
        // Without a click, this pause keeps the pressed button visible.
        Sleep(50);
    }
    FlushKeyboard();
    // The key is now pending a release, just like a mouse press. Without a mouse, mouseButtons
    // stays 0, so TakeRelease runs the button in this same pass.
    loop.activeButton = -loop.activeButton;
}

void SampleMouse() {
    if (!MousePresent) return;
    int wheel = 0, clip = 0;
    GetMouse(loop.mouseCol, loop.mouseRow, wheel, loop.mouseButtons, clip);
    // The pointer is drawn only while idle, so a pressed button is never drawn over. GetMouse
    // gives 0-based cells and DrawMouseCursor takes 1-based ones. CursorRedraw is used up every
    // pass, whether or not it was drawn.
    if (loop.activeButton == 0) DrawMouseCursor(loop.mouseCol + 1, loop.mouseRow + 1, CursorRedraw);
    CursorRedraw = false;
}

void TakeMousePress() {
    // Bit 1 is the left button. A press is ignored while another press is still pending.
    if ((loop.mouseButtons & 1) == 0 || loop.activeButton != 0) return;
    const ButtonId id = HitTest(loop.mouseCol, loop.mouseRow);
    DrawButton(id, Pressed);
    PressCol = loop.mouseCol;
    PressRow = loop.mouseRow;
    if (SoundOn && id != ButtonId::kNone) KeyClick();
    loop.activeButton = -ButtonNumber(id);
}

void TakeRelease() {
    // Waits until every mouse button is up. A key press made while a mouse button is held is not
    // run until that button is released.
    if (loop.mouseButtons != 0 || loop.activeButton >= 0) return;
    // Makes the next sample redraw the pointer, which the released button may have drawn over.
    CursorRedraw = true;
    // The release runs the button that was pressed, even if the pointer has since moved off it.
    const ButtonId id{-loop.activeButton};
    loop.activeButton = ButtonNumber(id);
    SetMouse(PressCol, PressRow, -1, -1);
    DrawButton(id, Released);
    ExecuteButton(id);
}

}  // namespace

void StartCalculator() {
    ResetFlags();
    ResetRegisters();
    ResetShellState();
    ResetSeparators();
    ResetGlyphs();
    loop = LoopState{};
    InitHitMap();
    // A non-zero result means the mouse could not be set up. The program then runs keyboard-only,
    // with the shortcut panel shown.
    if (SetMouse(1, 1, 1, -1) != 0) {
        PutLine("Mouse init failed - Please check if you loaded a mouse driver!");
        MousePresent = false;
        Sleep(1000);
    }
    InitSeparators();
    // Saves the user's screen; Shutdown restores it with CopyPage(1, 0).
    CopyPage(0, 1);
    StartRow = GetCursorRow();
    if (MousePresent) {
        ShortcutPanelOn = false;
        int col = 0, row = 0, wheel = 0, buttons = 0, clip = 0;
        GetMouse(col, row, wheel, buttons, clip);
        MouseCursorCol = col + 1;
        MouseCursorRow = row + 1;
        // The pointer state is set to the current cell before the forced draw, so the first
        // restore writes back that cell's own colours.
        MouseCursorAttr = ReadCell(row + 1, col + 1, 1);
        DrawMouseCursor(col + 1, row + 1, true);
    } else {
        ShortcutPanelOn = true;
    }
    InitGlyphs();
    SetCursor(0, 0, 0);
    DrawFrame(ShortcutPanelOn);
    ShowNumber(Accumulator);
    for (int number = 1; number <= kButtonCount; ++number) DrawButton(ButtonId{number}, Released);
}

void Startup() {
    StartCalculator();
    MainLoop();
}

void MainLoopPass() {
    TakeKey();
    ShowKeyPress();
    if (ResetRequest) {
        // The request becomes a pending All Clear press, which TakeRelease then runs like any
        // other button.
        loop.activeButton = -ButtonNumber(ButtonId::kAllClear);
        ResetRequest = false;
    }
    SampleMouse();
    TakeMousePress();
    TakeRelease();
    // Sets the +N left by a release or by a key that never got a pending state back to idle.
    if (loop.activeButton > 0) loop.activeButton = 0;
}

void MainLoop() {
    for (;;) MainLoopPass();
}

void ExecuteButton(ButtonId id) {
    switch (id) {
        case ButtonId::kOff:
            // Shutdown never returns, so there is no fall-through into kSound.
            Shutdown();
        case ButtonId::kSound:
            ToggleSound();
            break;
        case ButtonId::kAbout:
            ShowAbout();
            break;
        case PanelToggleId:
            TogglePanel();
            break;
        case ButtonId::kCopyValue:
            CopyShownValue();
            break;
        default:
            RunCalculatorCommand(id);
            break;
    }
}

void ToggleSound() {
    SoundOn = !SoundOn;
    DrawButton(ButtonId::kSound, Released);
    // The sound button was just redrawn, perhaps under the pointer. The pointer is redrawn at the
    // last press cell, converted to 1-based.
    if (MousePresent) DrawMouseCursor(PressCol + 1, PressRow + 1, true);
}

void Shutdown() {
    SetMouse(0, 0, 0, -1);
    ClearScreen();
    CopyPage(1, 0);
    SetCursor(StartRow, 1);
    EndProgram(0);
}

}  // namespace zentrix
