// Keys and mouse reports as a terminal sends them, through to the display and to the exit.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/zentrix_screen.h"

namespace zentrix::testing {
namespace {

// Typing 7+8 must only reach the display after Enter, as 15; Delete then resets it to 0, so the
// second wait also proves the result was cleared.
TEST(Keys, DigitsOperatorsEnterAndDelete) {
    PtySession zentrix(ZentrixCommand(), TrueColorTerminal());
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();

    zentrix.Type("7+8");
    zentrix.Type(kEnter);
    EXPECT_TRUE(zentrix.WaitFor(DisplayShows("15"))) << zentrix.Dump();

    zentrix.Send(kDelete);
    EXPECT_TRUE(zentrix.WaitFor(DisplayShows("0"))) << zentrix.Dump();
}

TEST(Keys, F1ShowsAndHidesTheShortcutPanelKeepingTheDisplay) {
    PtySession zentrix(ZentrixCommand(), TrueColorTerminal());
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();
    zentrix.Type("12");
    ASSERT_TRUE(zentrix.WaitFor(DisplayShows("12"))) << zentrix.Dump();

    auto panelShown = [](const VtermScreen& screen) {
        // Reads 14 columns from row 2, column 64, exactly the length of the panel's heading.
        return TextAt(screen, 2, 64, 14) == "KEY SHORTCUTS:";
    };
    zentrix.Send(kF1);
    ASSERT_TRUE(zentrix.WaitFor(panelShown)) << zentrix.Dump();
    // The panel's border spans 18 columns from column 62, on rows 1 and 25.
    EXPECT_EQ(TextAt(zentrix.Screen(), 1, 62, 18), "┌────────────[F1]┐") << zentrix.Dump();
    EXPECT_EQ(TextAt(zentrix.Screen(), 25, 62, 18), "└────────────────┘") << zentrix.Dump();
    EXPECT_EQ(CellAt(zentrix.Screen(), 2, 64).bg.rgb, kBlue);
    EXPECT_EQ(Display(zentrix.Screen()), "12");

    // Lets time pass so the second F1 arrives as its own input rather than right behind the first.
    zentrix.Pump(150);
    zentrix.Send(kF1);
    EXPECT_TRUE(zentrix.WaitFor([&](const VtermScreen& screen) {
        // With the panel hidden, its 18 columns on row 2 fall back to blanks.
        return TextAt(screen, 2, 62, 18) == std::string(18, ' ');
    })) << zentrix.Dump();
    zentrix.WaitQuiet();
    // The calculator's frame corner and the " ? " caption are still drawn, so hiding the panel
    // restored what lay around it.
    EXPECT_EQ(TextAt(zentrix.Screen(), 5, 22, 1), "╔") << zentrix.Dump();
    EXPECT_EQ(TextAt(zentrix.Screen(), 19, 53, 3), " ? ") << zentrix.Dump();
    EXPECT_EQ(Display(zentrix.Screen()), "12") << zentrix.Dump();
    EXPECT_EQ(ScreenCell(zentrix.Screen(), 8, 55).fg.rgb, kLightGreen);
}

TEST(Keys, EscapeEndsWithCodeZeroAndGivesTheTerminalBack) {
    PtySession zentrix(ZentrixCommand("hello"));
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();
    // Raw mode means neither canonical line editing nor echo is set while the program runs.
    EXPECT_FALSE(zentrix.Termios().c_lflag & (ICANON | ECHO)) << "terminal not in raw mode";

    ASSERT_NO_FATAL_FAILURE(EscapeEndsTheProgram(zentrix));
    ExpectTerminalRestored(zentrix, "hello");
    // The cursor stands below the marker, where the shell left it.
    EXPECT_EQ(zentrix.Screen().Cursor().row, 1) << zentrix.Dump();
}

// Builds an SGR mouse report (ESC [ < button ; column ; row), ending in M for a press and m for a
// release; MouseReport(0, 31, 13, true) gives ESC[<0;31;13M.
std::string MouseReport(int button, int col, int row, bool press) {
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col) + ";" +
           std::to_string(row) + (press ? "M" : "m");
}

TEST(Mouse, ClickOnAButtonEntersItsDigit) {
    PtySession zentrix(ZentrixCommand(), TrueColorTerminal());
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();

    // Press, hold, release on the "7" (its caption covers columns 30 to 32 of row 13).
    zentrix.Send(MouseReport(0, 31, 13, true));
    ASSERT_TRUE(zentrix.WaitFor([](const VtermScreen& screen) {
        return CellAt(screen, 13, 30).bg.rgb == kRed;  // drawn pressed, white on red
    })) << zentrix.Dump();
    EXPECT_EQ(Display(zentrix.Screen()), "0") << "the command runs on release, not on press";
    // Holds the button down for a while before releasing.
    zentrix.Pump(80);
    zentrix.Send(MouseReport(0, 31, 13, false));
    EXPECT_TRUE(zentrix.WaitFor(DisplayShows("7"))) << zentrix.Dump();

    // A click whose press and release arrive in one read is not lost: "8".
    zentrix.Pump(100);
    // Both reports go out in a single write, so the program can read them together; column 35 is
    // the "8".
    zentrix.Send(MouseReport(0, 35, 13, true) + MouseReport(0, 35, 13, false));
    // The 8 is appended to the 7 already shown.
    EXPECT_TRUE(zentrix.WaitFor(DisplayShows("78"))) << zentrix.Dump();
}

}  // namespace
}  // namespace zentrix::testing
