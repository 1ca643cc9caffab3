#include "platform/linux/terminfo_abilities.h"

// Last: the curses and terminal description headers define short macro names.
#include <curses.h>
#include <term.h>

namespace zentrix {
namespace {

// An absent capability is null, a cancelled one (char*)-1.
bool HasString(const char* value) {
    return value != nullptr &&
           value != reinterpret_cast<const char*>(-1);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace

void ReadTerminfoAbilities(const char* term, TerminalTraits& traits) {
    traits.eraseInColor = false;
    traits.repeatGlyph = false;
    if (term == nullptr || *term == '\0') return;
    int status = 0;
    // The abilities asked about all have standard names: the terminal's own extensions are
    // left unread, which shortens the start.
    use_extended_names(false);
    // No terminal descriptor: only the description is read, nothing is sent or asked.
    if (setupterm(term, -1, &status) != 0) return;
    TERMINAL* description = cur_term;
    // Back-colour erase tells how erased cells are coloured; ech is the erase that the
    // program sends for a run of blanks. Read through term.h's names, which index the
    // description, not looked up by name.
    traits.eraseInColor = back_color_erase > 0 && HasString(erase_chars);
    traits.repeatGlyph = HasString(repeat_char);
    del_curterm(description);
    // Inside a multiplexer the sequences reach the multiplexer, whatever TERM says: tmux (3.3)
    // ignores the repeat, and GNU screen erases in its own colours unless told otherwise.
    if (traits.multiplexer != Multiplexer::kNone) traits.repeatGlyph = false;
    if (traits.multiplexer == Multiplexer::kScreen) traits.eraseInColor = false;
}

}  // namespace zentrix
