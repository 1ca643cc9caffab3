// The clipboard both ways: a pasted number becomes the entry, and Ctrl+C or Ctrl+Insert copy
// the value on the display out.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"

namespace zentrix {

// A paste that holds one number becomes the number being typed; anything else changes
// nothing and is answered with a short low tone when the sound is on.
void EnterPaste(const Paste& paste);

// Puts the whole value on the display on the system clipboard, and marks the display line
// for a moment.
void CopyShownValue();

// The text that goes to the clipboard for a shown value: every digit the calculator holds,
// the locale's decimal separator and no group separators, so that a spreadsheet or a shell
// reads it as a number. An entry that ends in its point loses the point, and one without a
// digit (a lone "-" left by editing) is "0".
std::string ClipboardText(std::string_view number, std::string_view decimalSeparator);

}  // namespace zentrix
