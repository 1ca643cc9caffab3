// The text screen operations on the page model: wrapping, scrolling, the pending line
// break, control codes, reading back and page copies.
#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "tests/support/fake_backend.h"

namespace zentrix {
namespace {

// Each test gets a new FakeBackend and a console started on it with default traits, so no screen
// state carries over between tests.
class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override { StartConsole(backend, TerminalTraits{}); }

    // Reads the character plane (plane 0 of ReadCell) of columns from to to, both inclusive and
    // 1-based; the defaults give the whole 80-column row.
    std::string Row(int row, int from = 1, int to = 80) {
        std::string text;
        for (int col = from; col <= to; ++col) text += static_cast<char>(ReadCell(row, col, 0));
        return text;
    }
    // Marks every row with its own letter so scrolling shows.
    void FillRows() {
        for (int row = 1; row <= 25; ++row) {
            SetCursor(row, 1);
            // Row 1 gets 'A' and row 25 gets 'Y', so after one scroll row 1 reads 'B' and 'Y' has
            // moved to row 24.
            PutText(std::string(1, static_cast<char>('A' + row - 1)));
        }
    }

    testing::FakeBackend backend;
};

// The attribute is background in the high nibble and foreground in the low one: SetColor(17, 20)
// keeps 17 & 15 = 1 and 20 & 15 = 4, giving 0x41.
TEST_F(ScreenTest, ColoursAreTheLowFourBitsAndReadBack) {
    SetColor(0, 8);
    SetCursor(3, 4);
    PutText("x");
    EXPECT_EQ(ReadCell(3, 4, 0), 'x');
    EXPECT_EQ(ReadCell(3, 4, 1), 0x80);
    SetColor(17, 20);
    PutText("y");
    EXPECT_EQ(ReadCell(3, 5, 1), 0x41);
}

TEST_F(ScreenTest, TextEndingInTheLastCellWaitsToWrap) {
    FillRows();
    SetCursor(25, 80);
    PutText("z");
    EXPECT_EQ(Row(1, 1, 1), "A") << "no scroll yet";
    EXPECT_EQ(GetCursorRow(), 25);
    PutText("w");
    EXPECT_EQ(Row(1, 1, 1), "B") << "the next text scrolls first";
    EXPECT_EQ(Row(25, 1, 2), "w ");
    // The scroll moved the earlier 'z' up with its row, and 'w' landed at column 1 of the new last
    // row.
    EXPECT_EQ(Row(24, 80, 80), "z");
}

TEST_F(ScreenTest, SetCursorCancelsThePendingWrap) {
    FillRows();
    SetCursor(25, 80);
    PutText("z");
    SetCursor(1, 2);
    PutText("q");
    EXPECT_EQ(Row(1, 1, 2), "Aq");
    EXPECT_EQ(Row(25, 80, 80), "z");
}

TEST_F(ScreenTest, EightyOneCharactersOnTheLastRowScrollOnce) {
    FillRows();
    SetCursor(25, 1);
    PutText(std::string(80, 'x') + "y");
    EXPECT_EQ(Row(1, 1, 1), "B");
    EXPECT_EQ(Row(24), std::string(80, 'x'));
    EXPECT_EQ(Row(25, 1, 2), "y ");
}

TEST_F(ScreenTest, LineBreakOnTheLastRowScrollsAtOnceWithTheCurrentColour) {
    FillRows();
    SetColor(7, 1);
    SetCursor(25, 5);
    PutLine("end");
    EXPECT_EQ(Row(1, 1, 1), "B");
    // 'Y' came from column 1 of row 25 and "end" from columns 5 to 7, both moved up one row by the
    // scroll.
    EXPECT_EQ(Row(24, 1, 8), "Y   end ");
    EXPECT_EQ(Row(25), std::string(80, ' '));
    EXPECT_EQ(ReadCell(25, 40, 1), 0x17);
    EXPECT_EQ(GetCursorRow(), 25);
}

TEST_F(ScreenTest, ControlCodes) {
    struct Case {
        const char* text;
        const char* row;  // first 12 cells of row 2 afterwards
        int endCol;       // where the next glyph lands
    };
    // Carriage return goes to column 1, backspace steps left but not past column 1, tab goes to
    // column 9, 0x0E shows as a glyph and the bell code shows nothing.
    static const Case cases[] = {
        {"ab\rc", "cb          ", 2},
        {"ab\bc", "ac          ", 3},
        {"\bq", "q           ", 2},
        {"a\tb", "a       b   ", 10},
        {"a\x0e", "a\x0e          ", 3},
        {"a\x07"
         "b",
         "ab          ", 3},
    };
    for (const Case& c : cases) {
        SetCursor(2, 1);
        // The 80 spaces end in column 80 with a wrap pending; the next SetCursor cancels it, so no
        // case scrolls.
        PutText(std::string(80, ' '));
        SetCursor(2, 1);
        PutText(c.text);
        PutText("#");
        std::string expected = c.row;
        // endCol is 1-based, hence the index endCol - 1.
        expected[c.endCol - 1] = '#';
        EXPECT_EQ(Row(2, 1, 12), expected) << "text: " << c.text;
    }
}

TEST_F(ScreenTest, LineFeedMovesToTheNextRowStart) {
    SetCursor(3, 10);
    PutText("a\nb");
    EXPECT_EQ(ReadCell(3, 10, 0), 'a');
    EXPECT_EQ(ReadCell(4, 1, 0), 'b');
}

TEST_F(ScreenTest, OutOfRangeCursorIsIgnoredButVisibilityApplies) {
    SetCursor(5, 5);
    // Row 26 and row or column 0 are out of range, so the cursor stays at 5,5.
    SetCursor(26, 7);
    SetCursor(0, 0, 0);
    PutText("k");
    EXPECT_EQ(ReadCell(5, 5, 0), 'k');
    EXPECT_EQ(GetCursorRow(), 5);
}

TEST_F(ScreenTest, CopyPageRestoresEveryCellButNotThePosition) {
    SetColor(3, 5);
    SetCursor(10, 10);
    PutText("before");
    CopyPage(0, 1);
    SetColor(1, 2);
    ClearScreen();
    SetCursor(20, 20);
    PutText("after");
    CopyPage(1, 0);
    EXPECT_EQ(Row(10, 10, 15), "before");
    EXPECT_EQ(ReadCell(10, 10, 1), 0x53);
    // Cell 1,1 gets back its start attribute 0x07, not the 0x21 that ClearScreen wrote with
    // SetColor(1, 2).
    EXPECT_EQ(ReadCell(1, 1, 1), 0x07);
    EXPECT_EQ(Row(20, 20, 24), "     ");
    EXPECT_EQ(GetCursorRow(), 20);
}

TEST_F(ScreenTest, ClearScreenUsesTheCurrentColourAndGoesHome) {
    SetColor(7, 1);
    SetCursor(9, 9);
    ClearScreen();
    EXPECT_EQ(ReadCell(25, 80, 1), 0x17);
    EXPECT_EQ(GetCursorRow(), 1);
}

}  // namespace
}  // namespace zentrix
