// The size of the PC text screen the program draws on.
#pragma once

namespace zentrix {

inline constexpr int kScreenCols = 80;
inline constexpr int kScreenRows = 25;

}  // namespace zentrix
