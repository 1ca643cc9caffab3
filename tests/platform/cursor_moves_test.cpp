#include "platform/cursor_moves.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/vterm_screen.h"

namespace zentrix {
namespace {

using testing::VtermScreen;

constexpr int kRows = 25, kCols = 80;

// Every move between cells near the edges and in the middle lands where it should, never
// scrolls or changes a cell, is never longer than an absolute move, and is as long as counted.
TEST(CursorMovesTest, EveryMoveLandsWithoutScrollingAndIsNoLongerThanAnAbsoluteOne) {
    const int rows[] = {0, 1, 2, 3, 12, 21, 22, 23, 24};
    const int cols[] = {0, 1, 2, 3, 4, 5, 40, 75, 76, 77, 78};
    VtermScreen term(kRows, kCols);
    term.Feed("\x1b[1;1Htop\x1b[25;1Hbottom");
    for (int fromRow : rows) {
        for (int fromCol : cols) {
            for (int row : rows) {
                for (int col : cols) {
                    std::string start, move, absolute;
                    AppendCursorMove(start, -1, -1, fromRow, fromCol);
                    AppendCursorMove(move, fromRow, fromCol, row, col);
                    AppendCursorMove(absolute, -1, -1, row, col);
                    term.Feed(start);
                    term.Feed(move);
                    SCOPED_TRACE(::testing::Message() << "from " << fromRow << "," << fromCol
                                                      << " to " << row << "," << col);
                    ASSERT_EQ(term.Cursor().row, row);
                    ASSERT_EQ(term.Cursor().col, col);
                    ASSERT_LE(move.size(), absolute.size());
                    // The renderer weighs moves by this count before it writes one.
                    ASSERT_EQ(CursorMoveSize(fromRow, fromCol, row, col),
                              static_cast<int>(move.size()));
                    ASSERT_EQ(CursorMoveSize(-1, -1, row, col), static_cast<int>(absolute.size()));
                }
            }
        }
    }
    EXPECT_EQ(term.Text(0, 0, 3), "top");
    EXPECT_EQ(term.Text(kRows - 1, 0, 6), "bottom");
    EXPECT_EQ(term.ScrolledLines(), 0);
}

}  // namespace
}  // namespace zentrix
