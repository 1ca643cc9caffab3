// The real backend: the controlling terminal, the monotonic clock, and sound through
// ALSA or the Linux console's tone generator.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"

namespace zentrix {

// Opens the terminal and puts it into raw mode, with signal handlers that give the
// terminal back on every way out. Returns nullptr and sets `error` when standard input
// or output is not a terminal, or the terminal cannot be opened.
std::unique_ptr<Backend> OpenTerminalBackend(bool linuxConsole, std::string& error);

}  // namespace zentrix
