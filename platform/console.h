// The PC-shaped console: the one door through which the rest of the program draws, reads
// keys and the mouse, waits, and sounds the speaker.
//
// Screen cells are 1-based (row 1 to kScreenRows, column 1 to kScreenCols), except in the two
// mouse operations, which use 0-based cells. Where an operation takes a row and a column, the
// row comes first, except in the mouse operations, which take the column first. Colours are
// the 16 PC text colours by number; an attribute byte holds the foreground in its low four bits
// and the background in its high four.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/input_decoder.h"
#include "platform/screen_size.h"
#include "platform/terminal_traits.h"

namespace zentrix {

class Backend;

// --- Console life cycle -------------------------------------------------------
// Starts the console on a backend, which must outlive it: fresh pages (blank, light grey on
// black), output at row 1, column 1, colour 7 on 0, the terminal put into the program's modes.
void StartConsole(Backend& backend, const TerminalTraits& traits);
// Shows what was drawn since the last call; sends nothing when nothing changed. The waits,
// PollKey, FlushKeyboard and GetMouse call it themselves.
void PresentScreen();
// Whether a bright background colour (8-15) shows as such; where it does not, it comes out
// as its dark counterpart (the VGA text console, where it would blink).
bool ShowsBrightBackgrounds();

// --- Text screen (page 0 is shown, page 1 is the hidden save page) -----------------
// Sets the colour of the text written from now on (the low four bits of each number) and returns
// the colour it replaces as background * 65536 + foreground.
int SetColor(int fg, int bg);
// Moves the output position. A row or column of 0 keeps that coordinate; when either is
// outside the screen the position stays where it is. `visible`: -1 keeps the text cursor as
// it is, 0 hides it, anything else shows it. Ends a pending wrap (see PutText).
void SetCursor(int row, int col, int visible = -1);
// The row of the output position.
int GetCursorRow();
// Writes code page 437 text at the output position in the current colour and moves the
// position on, wrapping at the last column and scrolling page 0 up below the last row. Bytes 7
// (bell), 8 (back one column, not past the first), 9 (spaces to the next tab stop of 8), 10
// (to the first column of the next row) and 13 (to the first column) act instead of showing.
// Text that ends in the bottom-right cell leaves the position there, with the wrap (and the
// scroll) pending until more text comes.
void PutText(std::string_view text);
// PutText(text), then bytes 13 and 10.
void PutLine(std::string_view text);
// Fills page 0 with blanks in the current colour; the output position goes to row 1, column 1.
void ClearScreen();
// Copies page `from` onto page `to` (0 or 1); other pages, or from == to, do nothing.
void CopyPage(int from, int to);
// A cell of page 0: `what` 0 reads its character byte, any other value its attribute byte.
// A cell outside the screen reads 0.
int ReadCell(int row, int col, int what);
// Shows the last frame, silences the speaker, gives the terminal back as it was found and ends
// the program with exit code `code`.
[[noreturn]] void EndProgram(int code);

// --- Keyboard, waits and clock ------------------------------------------------
// The oldest key waiting, taken: one byte for an ordinary key, byte 255 and the PC scan code
// for an extended key; the empty text when none waits. A call that finds nothing at all
// happened since the previous one (no key, no mouse report, nothing drawn) first rests until
// the terminal sends something.
std::string PollKey();
// Takes the paste that the terminal sent (bracketed paste) once every key typed before it
// has been taken; PollKey gives no key while such a paste waits. FlushKeyboard discards
// pastes with the keys, and a paste ends a wait as a key does.
std::optional<Paste> PollPaste();
// Discards every waiting key and paste; of the waiting mouse reports only the latest stays.
void FlushKeyboard();
// Waits `ms` milliseconds unless a key arrives. Below 100 ms keys are not looked at (as
// Delay); from 100 ms on the wait looks every 50 ms and ends at the first look that finds a
// key arrived since the previous look; -1 waits for such a key without limit. The key stays
// waiting for PollKey.
void Sleep(int ms);
// Waits `ms` milliseconds; keys do not end it.
void Delay(int ms);
// Seconds on a monotonic clock, in steps of 1/100.
double Timer();

// --- Mouse (0-based cells of the screen, column first) ----------------------------
// Takes the next mouse report, if one waits (one per call, so a press and its release are
// both seen), and reports the pointer's cell and the buttons held: bit 0 left, bit 1 right,
// bit 2 middle. `wheel` and `clip` are set to 0. Returns 0; without a mouse returns 1 and
// sets col, row, wheel and buttons to -1.
int GetMouse(int& col, int& row, int& wheel, int& buttons, int& clip);
// Moves the pointer's reported cell until the terminal reports the mouse again; a negative
// col or row keeps that coordinate. `visible` and `clip` have no effect. Returns 0; without a
// mouse returns 1.
int SetMouse(int col, int row, int visible, int clip);

// --- I/O ports of the emulated interval timer and speaker gate -----------------
// Port 0x61 (the gate) reads back what was last written to it; any other port reads 0xFF.
int PortIn(int port);
// Writes the low eight bits of `value` to port 0x42 (counter 2), 0x43 (its command) or 0x61
// (the gate); other ports ignore it.
void PortOut(int port, int value);

// --- Clipboard ----------------------------------------------------------------
// Asks the terminal to put `text` on the system clipboard (OSC 52). Terminals that do not
// take it ignore the request; the Linux console, which has no clipboard, is not asked.
void CopyToClipboard(std::string_view text);

// --- Tones --------------------------------------------------------------------
// Sounds `frequency` hertz through the ports for at least `duration` milliseconds, measured on
// the clock; keys do not end it. A frequency of 0 only waits.
void PlayTone(unsigned frequency, unsigned duration);
// 800 Hz for 60 ms.
void KeyClick();

}  // namespace zentrix
