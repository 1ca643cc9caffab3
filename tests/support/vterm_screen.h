// A terminal emulator in memory (libvterm) for tests: feed it the bytes the program writes,
// then read back what a user would see in every cell, the cursor and the terminal's modes.
//
//   VtermScreen term(25, 80);
//   term.Feed(RenderFrame(view, state, traits, {80, 25}));
//   TermCell c = term.CellAt(4, 21);   // 0-based row and column
//   EXPECT_EQ(c.ch, U'╔');
//   EXPECT_EQ(c.bg.rgb, (Rgb{0x00, 0x00, 0xAA}));
//
// Rows and columns are 0-based throughout. The emulator has an alternate screen, takes UTF-8
// unless told otherwise, and answers the program (device reports, mouse reports) into a
// buffer that TakeReplies() hands out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <vterm.h>

#include "platform/palette.h"

namespace zentrix::testing {

// A cell colour as the terminal holds it.
struct TermColor {
    bool isDefault = false;  // the terminal's own default colour (after SGR 0 or 39/49)
    bool indexed = false;    // set through a palette index (SGR 30-37, 90-97, 38;5;n, ...)
    int index = -1;          // that index, when indexed
    Rgb rgb;                 // the colour shown (an index looked up in the terminal's palette)
};

struct TermCell {
    char32_t ch = U' ';  // the cell's character; an erased cell reads as a space
    int width = 1;
    TermColor fg, bg;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool underline = false;
};

struct TermCursor {
    int row = 0;
    int col = 0;
};

class VtermScreen {
  public:
    VtermScreen(int rows, int cols, bool utf8 = true);
    ~VtermScreen();
    VtermScreen(const VtermScreen&) = delete;
    VtermScreen& operator=(const VtermScreen&) = delete;

    void Feed(std::string_view bytes);
    void Resize(int rows, int cols);
    int Rows() const { return rows_; }
    int Cols() const { return cols_; }

    TermCell CellAt(int row, int col) const;
    // The characters of `count` cells from (row, col), in UTF-8; erased cells read as spaces.
    std::string Text(int row, int col, int count) const;
    std::string RowText(int row) const { return Text(row, 0, cols_); }

    TermCursor Cursor() const;
    bool CursorVisible() const { return cursorVisible_; }
    bool AltScreen() const { return altScreen_; }
    // 0 none, 1 clicks, 2 drags, 3 any motion (libvterm's VTERM_PROP_MOUSE_* values).
    int MouseMode() const { return mouseMode_; }
    // Lines that scrolled off the top of the normal screen since the start.
    int ScrolledLines() const { return scrolledLines_; }

    // Takes what the terminal sent back to the program (replies, mouse reports of MouseMove).
    std::string TakeReplies();
    // Mouse motion as a user makes it; the terminal reports it in the mode the program chose.
    void MouseMove(int row, int col);

  private:
    static int OnSetTermProp(VTermProp prop, VTermValue* value, void* self);
    static int OnPushLine(int cols, const VTermScreenCell* cells, void* self);
    static void OnOutput(const char* bytes, std::size_t length, void* self);
    TermColor Convert(VTermColor color) const;

    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    int rows_ = 0, cols_ = 0;
    bool cursorVisible_ = true;
    bool altScreen_ = false;
    int mouseMode_ = 0;
    int scrolledLines_ = 0;
    std::string replies_;
};

}  // namespace zentrix::testing
