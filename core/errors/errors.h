// The one place where errors end: a red message on the display line, the low tone, a
// pause, and a request to reset the calculator.
#pragma once

#include <string_view>

namespace zentrix {

// Markers: "#001" number too big, "#002" not allowed, "#003" division by zero.
void ShowError(std::string_view marker);

}  // namespace zentrix
