// Where numbers, error messages and the About text are shown: one line inside the frame's
// display box.
#pragma once

namespace zentrix {

inline constexpr int kDisplayRow = 8;
inline constexpr int kDisplayFirstColumn = 26;
inline constexpr int kDisplayWidth = 30;
inline constexpr int kDisplayLastColumn = kDisplayFirstColumn + kDisplayWidth - 1;

}  // namespace zentrix
