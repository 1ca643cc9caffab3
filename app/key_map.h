// Keyboard shortcuts: every key text that selects a button.
#pragma once

#include <string_view>

#include "ui/button_id.h"

namespace zentrix {

// The button (or PanelToggleId) a key text selects, or ButtonId::kNone for a key that
// selects nothing.
ButtonId LookupKey(std::string_view key);

}  // namespace zentrix
