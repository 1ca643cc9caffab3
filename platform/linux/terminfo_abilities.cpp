#include "platform/linux/terminfo_abilities.h"

// Last: the terminal description defines short macro names.
#include <term.h>

namespace zentrix {
namespace {

bool HasString(const char* name) {
    const char* value = tigetstr(name);
    // tigetstr answers (char*)-1 for a name that is no string capability.
    return value != nullptr &&
           value != reinterpret_cast<const char*>(-1);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace

void ReadTerminfoAbilities(const char* term, TerminalTraits& traits) {
    traits.eraseInColor = false;
    traits.repeatGlyph = false;
    if (term == nullptr || *term == '\0') return;
    int status = 0;
    // No terminal descriptor: only the description is read, nothing is sent or asked.
    if (setupterm(term, -1, &status) != 0) return;
    TERMINAL* description = cur_term;
    // Back-colour erase tells how erased cells are coloured; ech is the erase that the
    // program sends for a run of blanks.
    traits.eraseInColor = tigetflag("bce") > 0 && HasString("ech");
    traits.repeatGlyph = HasString("rep");
    del_curterm(description);
    // Inside a multiplexer the sequences reach the multiplexer, whatever TERM says: tmux (3.3)
    // ignores the repeat, and GNU screen erases in its own colours unless told otherwise.
    if (traits.multiplexer != Multiplexer::kNone) traits.repeatGlyph = false;
    if (traits.multiplexer == Multiplexer::kScreen) traits.eraseInColor = false;
}

}  // namespace zentrix
