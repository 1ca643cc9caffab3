// Which button a mouse cell belongs to.
#pragma once

#include <array>
#include <cstdint>

namespace zentrix {

// One ButtonId (or 0) per screen cell, row-major, 0-based: index row * 80 + col.
extern std::array<std::uint8_t, 80 * 25> HitMap;

// Fills the map from the keypad's button areas.
void InitHitMap();
// The ButtonId under a 0-based cell; 0 outside the screen or between buttons.
int HitTest(int col, int row);

}  // namespace zentrix
