/*
 * Wraps a libvterm terminal and its screen layer: bytes fed in update the cells, while libvterm
 * callbacks record the cursor, alternate-screen and mouse modes, count lines scrolled off, and
 * collect what the terminal writes back. Queries turn libvterm cells and colours into TermCell and
 * TermColor.
 */
#include "tests/support/vterm_screen.h"

#include <stdexcept>

#include "platform/cp437.h"

namespace zentrix::testing {

VtermScreen::VtermScreen(int rows, int cols, bool utf8) : rows_(rows), cols_(cols) {
    vt_ = vterm_new(rows, cols);
    if (vt_ == nullptr) throw std::runtime_error("libvterm could not create a terminal");
    vterm_set_utf8(vt_, utf8 ? 1 : 0);
    vterm_output_set_callback(vt_, &VtermScreen::OnOutput, this);

    // One static callback table serves every instance; each registration passes `this`, so the
    // static handlers reach their own object. Fields left unset stay null.
    static const VTermScreenCallbacks kCallbacks = [] {
        VTermScreenCallbacks callbacks{};
        callbacks.settermprop = &VtermScreen::OnSetTermProp;
        callbacks.sb_pushline = &VtermScreen::OnPushLine;
        return callbacks;
    }();
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_set_callbacks(screen_, &kCallbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    // The reset runs after the callbacks are registered, so the property values it sets pass
    // through OnSetTermProp.
    vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() {
    vterm_free(vt_);
}

void VtermScreen::Feed(std::string_view bytes) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
}

void VtermScreen::Resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    vterm_set_size(vt_, rows, cols);
    vterm_screen_flush_damage(screen_);
}

TermColor VtermScreen::Convert(VTermColor color) const {
    TermColor out;
    // A colour counts as default when libvterm marks it as either the default foreground or the
    // default background.
    out.isDefault = VTERM_COLOR_IS_DEFAULT_FG(&color) || VTERM_COLOR_IS_DEFAULT_BG(&color);
    out.indexed = VTERM_COLOR_IS_INDEXED(&color);
    if (out.indexed) out.index = color.indexed.idx;
    // The index is read first because this conversion rewrites `color` into RGB form.
    vterm_screen_convert_color_to_rgb(screen_, &color);
    out.rgb = {color.rgb.red, color.rgb.green, color.rgb.blue};
    return out;
}

TermCell VtermScreen::CellAt(int row, int col) const {
    VTermScreenCell raw{};
    if (!vterm_screen_get_cell(screen_, VTermPos{row, col}, &raw)) {
        throw std::out_of_range("cell outside the terminal");
    }
    TermCell cell;
    // Only the first code point is kept; an empty cell (0) reads as a space.
    cell.ch = raw.chars[0] == 0 ? U' ' : static_cast<char32_t>(raw.chars[0]);
    cell.width = raw.width;
    cell.fg = Convert(raw.fg);
    cell.bg = Convert(raw.bg);
    cell.bold = raw.attrs.bold;
    cell.blink = raw.attrs.blink;
    cell.reverse = raw.attrs.reverse;
    cell.underline = raw.attrs.underline != 0;
    return cell;
}

std::string VtermScreen::Text(int row, int col, int count) const {
    std::string text;
    // Stops at the right edge, so 5 cells from column 78 of 80 give 2 characters; the cell right
    // of a wide character reads as a space.
    for (int c = col; c < col + count && c < cols_; ++c)
        text += EncodeUtf8(CellAt(row, c).ch).View();
    return text;
}

TermCursor VtermScreen::Cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return {pos.row, pos.col};
}

std::string VtermScreen::TakeReplies() {
    std::string out;
    out.swap(replies_);
    return out;
}

void VtermScreen::MouseMove(int row, int col) {
    vterm_mouse_move(vt_, row, col, VTERM_MOD_NONE);
}

int VtermScreen::OnSetTermProp(VTermProp prop, VTermValue* value, void* self) {
    auto* screen = static_cast<VtermScreen*>(self);
    switch (prop) {
        case VTERM_PROP_CURSORVISIBLE:
            screen->cursorVisible_ = value->boolean;
            break;
        case VTERM_PROP_ALTSCREEN:
            screen->altScreen_ = value->boolean;
            break;
        case VTERM_PROP_MOUSE:
            screen->mouseMode_ = value->number;
            break;
        default:
            break;
    }
    // Returning 1 tells libvterm the property was accepted, including ones ignored here.
    return 1;
}

int VtermScreen::OnPushLine(int, const VTermScreenCell*, void* self) {
    // Only counted; the line's cells are not kept.
    ++static_cast<VtermScreen*>(self)->scrolledLines_;
    return 1;
}

void VtermScreen::OnOutput(const char* bytes, std::size_t length, void* self) {
    // Replies accumulate until TakeReplies swaps them out and leaves the buffer empty.
    static_cast<VtermScreen*>(self)->replies_.append(bytes, length);
}

}  // namespace zentrix::testing
