#include "platform/linux/terminfo_abilities.h"

#include <term.h>

namespace zentrix {
namespace {

bool HasString(const char* name) {
    const char* value = tigetstr(name);
    return value != nullptr && value != reinterpret_cast<const char*>(-1);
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
}

}  // namespace zentrix
