// The system clipboard, reached through the terminal: OSC 52 carries the text in base64.
#include <nettle/base64.h>

#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/console_state.h"

namespace zentrix {

void CopyToClipboard(std::string_view text) {
    ConsoleState& c = Console();
    if (c.traits.linuxConsole) return;
    std::string encoded(BASE64_ENCODE_RAW_LENGTH(text.size()), '\0');
    base64_encode_raw(encoded.data(), text.size(),
                      reinterpret_cast<const std::uint8_t*>(text.data()));
    // The frame drawn so far goes first, so the request never lands inside one. "c" names
    // the clipboard; ESC-backslash ends the string (a BEL would ring where OSC is not understood).
    PresentScreen();
    SendToTerminal("\x1b]52;c;" + encoded + "\x1b\\");
}

}  // namespace zentrix
