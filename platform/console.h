// The PC-shaped console the rest of the program draws, reads keys and waits through.
// Rows and columns are 1-based, except the two mouse operations, which use 0-based cells.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/input_decoder.h"
#include "platform/screen_size.h"
#include "platform/terminal_traits.h"

namespace zentrix {

// --- Console life cycle -------------------------------------------------------
// Starts the console on a backend: fresh pages (blank, light grey on black), output at
// row 1, column 1, colour 7 on 0, the terminal put into the program's modes.
void StartConsole(Backend& backend, const TerminalTraits& traits);
// Shows what was drawn since the last call; sends nothing when nothing changed.
void PresentScreen();
// Whether a bright background colour (8-15) shows as such; where it does not, it comes out
// as its dark counterpart (the VGA text console, where it would blink).
bool ShowsBrightBackgrounds();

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
// Takes the paste that the terminal sent (bracketed paste) once every key typed before it
// has been taken; PollKey gives no key while such a paste waits. FlushKeyboard discards
// pastes with the keys, and a paste ends a wait as a key does.
std::optional<Paste> PollPaste();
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

// --- Clipboard ----------------------------------------------------------------
// Asks the terminal to put `text` on the system clipboard (OSC 52). Terminals that do not
// take it ignore the request; the Linux console, which has no clipboard, is not asked.
void CopyToClipboard(std::string_view text);

// --- Tones --------------------------------------------------------------------
void PlayTone(unsigned frequency, unsigned duration);
void KeyClick();

}  // namespace zentrix
