/*
 * Maps each screen cell to the button covering it, so a mouse hit costs a single array read.
 * InitHitMap must run before HitTest. Button areas are 1-based and the map is 0-based, which is
 * why one is subtracted.
 */
#include "app/hit_map.h"

#include "ui/keypad.h"

namespace zentrix {

std::array<ButtonId, kScreenCols * kScreenRows> HitMap{};

void InitHitMap() {
    HitMap.fill(ButtonId::kNone);
    for (int number = 1; number <= kButtonCount; ++number) {
        const ButtonId id{number};
        const ButtonArea a = AreaOf(id);
        for (int r = 0; r < a.height; ++r) {
            for (int c = 0; c < a.width; ++c) {
                HitMap[(a.row - 1 + r) * kScreenCols + (a.col - 1 + c)] = id;
            }
        }
    }
}

ButtonId HitTest(int col, int row) {
    if (col < 0 || col >= kScreenCols || row < 0 || row >= kScreenRows) return ButtonId::kNone;
    return HitMap[row * kScreenCols + col];
}

}  // namespace zentrix
