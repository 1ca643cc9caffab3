// Keyboard shortcuts: every key text that selects a button.
#pragma once

#include <string_view>

namespace zentrix {

// F1 selects the shortcut panel, which has no button.
inline constexpr int PanelToggleId = 127;
// Ctrl+C and Ctrl+Insert copy the value on the display; they have no button either.
inline constexpr int CopyValueId = 126;

// The ButtonId (or PanelToggleId) a key text selects, or 0 for a key that selects nothing.
int LookupKey(std::string_view key);

}  // namespace zentrix
