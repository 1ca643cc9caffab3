#include "app/hit_map.h"

#include "ui/keypad.h"

namespace zentrix {

std::array<std::uint8_t, 80 * 25> HitMap{};

void InitHitMap() {
    HitMap.fill(0);
    for (int id = 1; id <= 32; ++id) {
        ButtonArea a = AreaOf(id);
        for (int r = 0; r < a.height; ++r) {
            for (int c = 0; c < a.width; ++c) {
                HitMap[(a.row - 1 + r) * 80 + (a.col - 1 + c)] = static_cast<std::uint8_t>(id);
            }
        }
    }
}

int HitTest(int col, int row) {
    if (col < 0 || col >= 80 || row < 0 || row >= 25) return 0;
    return HitMap[row * 80 + col];
}

}  // namespace zentrix
