// The PC-shaped console the rest of the program draws, reads keys and waits through.
// Rows and columns are 1-based, except the two mouse operations, which use 0-based cells.
#pragma once

#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/screen_size.h"
#include "platform/terminal_traits.h"

namespace zentrix {

// --- Console life cycle -------------------------------------------------------
// Starts the console on a backend: fresh pages (blank, light grey on black), output at
// row 1, column 1, colour 7 on 0, the terminal put into the program's modes.
void StartConsole(Backend& backend, const TerminalTraits& traits);
// Shows what was drawn since the last call; sends nothing when nothing changed.
void PresentScreen();

// --- Text screen --------------------------------------------------------------
int SetColor(int fg, int bg);
void SetCursor(int row, int col, int visible = -1);
int GetCursorRow();
void PutText(std::string_view text);
void PutLine(std::string_view text);
void ClearScreen();
void CopyPage(int from, int to);
int ReadCell(int row, int col, int what);
[[noreturn]] void EndProgram(int code);

// --- Keyboard, waits and clock ------------------------------------------------
std::string PollKey();
void FlushKeyboard();
void Sleep(int ms);
void Delay(int ms);
double Timer();

// --- Mouse --------------------------------------------------------------------
int GetMouse(int& col, int& row, int& wheel, int& buttons, int& clip);
int SetMouse(int col, int row, int visible, int clip);

// --- I/O ports of the emulated interval timer and speaker gate -----------------
int PortIn(int port);
void PortOut(int port, int value);

// --- Tones --------------------------------------------------------------------
void PlayTone(unsigned frequency, unsigned duration);
void KeyClick();

}  // namespace zentrix
