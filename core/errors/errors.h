// The one place where errors end: a red message on the display line, the low tone, a
// pause, and a request to reset the calculator.
#pragma once

#include <string_view>

namespace zentrix {

// Each code is known to the user by its marker: "#001", "#002", "#003".
enum class ErrorCode : int {
    kNumberTooBig = 1,
    kNotAllowed = 2,
    kDivisionByZero = 3,
};

void ShowError(ErrorCode code);

}  // namespace zentrix
