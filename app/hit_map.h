// Which button a mouse cell belongs to.
#pragma once

#include <array>

#include "platform/console.h"
#include "ui/button_id.h"

namespace zentrix {

// One ButtonId (or kNone) per screen cell, row-major, 0-based: index row * kScreenCols + col.
extern std::array<ButtonId, kScreenCols * kScreenRows> HitMap;

// Fills the map from the keypad's button areas.
void InitHitMap();
// The button under a 0-based cell; kNone outside the screen or between buttons.
ButtonId HitTest(int col, int row);

}  // namespace zentrix
