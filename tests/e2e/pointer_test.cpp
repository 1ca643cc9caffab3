// The software mouse pointer: whatever a command redraws under it, the cell shows its own
// colours again once the pointer has moved on.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/zentrix_screen.h"

namespace zentrix::testing {
namespace {

constexpr Rgb kDarkGrey = kPcColors[8];
constexpr Rgb kWhite = kPcColors[15];

// The mouse moved to a 1-based cell with no button held.
std::string MouseMotion(int col, int row) {
    return "\x1b[<35;" + std::to_string(col) + ";" + std::to_string(row) + "M";
}

// The pointer stands on a cell: white on black over a coloured background, black on dark
// grey over black.
auto PointerOn(int col, int row) {
    return [col, row](const VtermScreen& screen) {
        const TermCell cell = CellAt(screen, row, col);
        return (cell.fg.rgb == kWhite && cell.bg.rgb == kBlack) ||
               (cell.fg.rgb == kBlack && cell.bg.rgb == kDarkGrey);
    };
}

// A blank cell of the user's screen, away from the calculator and the panel.
constexpr int kAwayCol = 10, kAwayRow = 3;

// Moves the pointer off the cell it rests on and waits until it stands elsewhere.
void MovePointerAway(PtySession& zentrix) {
    zentrix.Send(MouseMotion(kAwayCol, kAwayRow));
    ASSERT_TRUE(zentrix.WaitFor(PointerOn(kAwayCol, kAwayRow))) << zentrix.Dump();
    zentrix.WaitQuiet();
}

TEST(Pointer, MemoryCommandsRecolourMrUnderThePointer) {
    PtySession zentrix(ZentrixCommand(), TrueColorTerminal());
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();

    // The "M" of MR. A keyboard command puts the pointer back on the cell of the last
    // press, so a click on MR keeps the pointer there through the keys below.
    constexpr int kMrCol = 50, kMrRow = 15;
    zentrix.Click(kMrCol, kMrRow);
    ASSERT_TRUE(zentrix.WaitFor(PointerOn(kMrCol, kMrRow))) << zentrix.Dump();
    zentrix.Type("5");
    ASSERT_TRUE(zentrix.WaitFor(DisplayShows("5"))) << zentrix.Dump();

    struct Case {
        const char* command;
        const char* key;
        Rgb mrCaption;  // lit while the memory holds a value
    };
    static const Case kCases[] = {
        {"M+", "m", kYellow},
        {"MC", "c", kLightGrey},
        {"M-", "M", kYellow},
        {"AC", kDelete, kLightGrey},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.command);
        zentrix.Send(MouseMotion(kMrCol, kMrRow));
        ASSERT_TRUE(zentrix.WaitFor(PointerOn(kMrCol, kMrRow))) << zentrix.Dump();
        zentrix.Send(c.key);
        ASSERT_TRUE(zentrix.WaitFor([&](const VtermScreen& screen) {
            return CellAt(screen, kMrRow, kMrCol + 1).fg.rgb == c.mrCaption;
        })) << zentrix.Dump();
        zentrix.WaitQuiet();

        MovePointerAway(zentrix);
        for (int col = kMrCol - 1; col <= kMrCol + 1; ++col) {
            const TermCell cell = CellAt(zentrix.Screen(), kMrRow, col);
            EXPECT_EQ(cell.fg.rgb, c.mrCaption) << "column " << col << zentrix.Dump();
            EXPECT_EQ(cell.bg.rgb, kBrown) << "column " << col;
        }
    }
}

TEST(Pointer, HidingThePanelUnderThePointerLeavesTheUsersScreen) {
    PtySession zentrix(ZentrixCommand(), TrueColorTerminal());
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();

    auto panelShown = [](const VtermScreen& screen) {
        return TextAt(screen, 2, 64, 14) == "KEY SHORTCUTS:";
    };
    zentrix.Send(kF1);
    ASSERT_TRUE(zentrix.WaitFor(panelShown)) << zentrix.Dump();

    // A click on the panel presses nothing, but F1 puts the pointer back on its cell.
    constexpr int kPanelCol = 70, kPanelRow = 2;
    zentrix.Click(kPanelCol, kPanelRow);
    ASSERT_TRUE(zentrix.WaitFor(PointerOn(kPanelCol, kPanelRow))) << zentrix.Dump();
    zentrix.Pump(150);
    zentrix.Send(kF1);
    ASSERT_TRUE(zentrix.WaitFor([&](const VtermScreen& screen) {
        return !panelShown(screen) && PointerOn(kPanelCol, kPanelRow)(screen);
    })) << zentrix.Dump();
    zentrix.WaitQuiet();

    MovePointerAway(zentrix);
    const TermCell cell = CellAt(zentrix.Screen(), kPanelRow, kPanelCol);
    EXPECT_EQ(cell.bg.rgb, kBlack) << zentrix.Dump();
    EXPECT_EQ(cell.fg.rgb, kLightGrey);
    EXPECT_EQ(TextAt(zentrix.Screen(), kPanelRow, kPanelCol, 1), " ");
}

}  // namespace
}  // namespace zentrix::testing
