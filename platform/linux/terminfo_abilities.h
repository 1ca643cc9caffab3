// What the terminal description (terminfo) of TERM says the terminal can do beyond the
// sequences every terminal shares.
#pragma once

#include "platform/terminal_traits.h"

namespace zentrix {

// Sets the erase and repeat abilities of `traits` from the description of `term`; both stay
// off when there is none. `traits.multiplexer` must be known already.
void ReadTerminfoAbilities(const char* term, TerminalTraits& traits);

}  // namespace zentrix
