/*
 * Checks the button hit map. After InitHitMap exactly 112 screen cells name a button, and sampled
 * cells on and between buttons give their ids or kNone. Cells at negative positions, column 80 or
 * row 25 (0-based) hit nothing.
 */
#include "app/hit_map.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zentrix {
namespace {

TEST(HitMap, CoversExactlyTheButtonCells) {
    InitHitMap();
    EXPECT_EQ(
        std::count_if(HitMap.begin(), HitMap.end(), [](auto id) { return id != ButtonId::kNone; }),
        112);
    struct Case {
        int col, row;  // 1-based screen cell
        int id;
    };
    static const Case cases[] = {
        {26, 11, 1},  {28, 11, 1},  {29, 11, 0},  {30, 11, 2},  {44, 11, 5},  {45, 11, 0},
        {42, 13, 10}, {43, 14, 10}, {44, 15, 10}, {42, 16, 0},  {42, 18, 19}, {44, 19, 19},
        {33, 19, 21}, {30, 19, 21}, {36, 19, 21}, {33, 17, 0},  {37, 19, 0},  {38, 19, 22},
        {49, 11, 23}, {52, 11, 0},  {55, 11, 24}, {53, 17, 30}, {55, 19, 32}, {56, 19, 0},
        {26, 12, 0},  {40, 8, 0},   {22, 5, 0},   {70, 2, 0},   {26, 19, 20}, {51, 15, 27},
    };
    for (const Case& c : cases) {
        // The cases are counted from 1; HitTest takes 0-based column and row.
        EXPECT_EQ(HitTest(c.col - 1, c.row - 1), ButtonId{c.id})
            << "column " << c.col << " row " << c.row;
    }
}

TEST(HitMap, CellsOutsideTheScreenHitNothing) {
    InitHitMap();
    for (auto [col, row] : {std::pair{-1, 10}, {80, 10}, {30, 25}, {30, -1}}) {
        EXPECT_EQ(HitTest(col, row), ButtonId::kNone) << col << "," << row;
    }
}

}  // namespace
}  // namespace zentrix
