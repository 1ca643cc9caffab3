// The first frame as a terminal shows it: characters and colours cell by cell, the glyph
// captions in a UTF-8 locale and their plain forms elsewhere, centring and the size notice.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/zentrix_screen.h"

namespace zentrix::testing {
namespace {

struct Caption {
    int row;
    int col;
    const char* text;
};

// Every caption row of the keypad as the UTF-8 terminal shows it.
constexpr Caption kUtf8Captions[] = {
    {11, 26, " √ "}, {11, 30, " % "},     {11, 34, " ÷ "}, {11, 38, " * "}, {11, 42, " - "},
    {11, 49, " M+"}, {11, 53, "OFF"},     {13, 26, " x²"}, {13, 30, " 7 "}, {13, 34, " 8 "},
    {13, 38, " 9 "}, {13, 42, "   "},     {13, 49, " M-"}, {13, 53, " AC"}, {14, 42, " + "},
    {15, 26, " xⁿ"}, {15, 30, " 4 "},     {15, 34, " 5 "}, {15, 38, " 6 "}, {15, 42, "   "},
    {15, 49, " MR"}, {15, 53, " C "},     {17, 26, " x!"}, {17, 30, " 1 "}, {17, 34, " 2 "},
    {17, 38, " 3 "}, {17, 42, "   "},     {17, 49, " MC"}, {17, 53, " ♫ "}, {18, 42, " = "},
    {19, 26, "MOD"}, {19, 30, "   0   "}, {19, 38, " . "}, {19, 42, "   "}, {19, 49, "+/-"},
    {19, 53, " ? "},
};

int Utf8Length(const std::string& text) {
    int count = 0;
    for (unsigned char byte : text) count += (byte & 0xC0) != 0x80;
    return count;
}

// Frame, display box and keypad with their colours, on the calculator's screen at `at`.
void ExpectCalculator(const VtermScreen& screen, Offset at, const std::string& dump) {
    // Frame: double line, light grey on blue.
    EXPECT_EQ(ScreenText(screen, 5, 22, 38, at), "╔════════════════════════════════════╗") << dump;
    EXPECT_EQ(ScreenText(screen, 21, 22, 38, at), "╚════════════════════════════════════╝") << dump;
    for (int row = 6; row <= 20; ++row) {
        EXPECT_EQ(ScreenText(screen, row, 22, 1, at), "║") << "row " << row << dump;
        EXPECT_EQ(ScreenText(screen, row, 59, 1, at), "║") << "row " << row << dump;
    }
    // Display box, single line, with the display line inside.
    EXPECT_EQ(ScreenText(screen, 7, 25, 32, at), "┌──────────────────────────────┐") << dump;
    EXPECT_EQ(ScreenText(screen, 8, 25, 1, at), "│") << dump;
    EXPECT_EQ(ScreenText(screen, 8, 56, 1, at), "│") << dump;
    EXPECT_EQ(ScreenText(screen, 9, 25, 32, at), "└──────────────────────────────┘") << dump;

    struct Painted {
        int row, col;
        Rgb fg, bg;
        const char* what;
    };
    static constexpr Painted kColours[] = {
        {5, 22, kLightGrey, kBlue, "frame corner"},
        {12, 40, kLightGrey, kBlue, "frame interior between button rows"},
        {11, 29, kLightGrey, kBlue, "gap between two buttons"},
        {7, 40, kLightGrey, kBlue, "display box"},
        {8, 55, kLightGreen, kBlack, "display digit"},
        {11, 27, kLightGrey, kBrown, "square root caption"},
        {13, 31, kLightGrey, kBrown, "digit 7 caption"},
        {14, 43, kLightGrey, kBrown, "plus caption"},
        {19, 33, kLightGrey, kBrown, "zero button between its digits"},
        {17, 54, kYellow, kBrown, "sound caption (sound on)"},
        {17, 53, kYellow, kBrown, "sound button left cell"},
        {15, 50, kLightGrey, kBrown, "MR caption (memory empty)"},
    };
    for (const Painted& p : kColours) {
        TermCell cell = ScreenCell(screen, p.row, p.col, at);
        EXPECT_EQ(cell.fg.rgb, p.fg) << p.what << " at row " << p.row << " col " << p.col;
        EXPECT_EQ(cell.bg.rgb, p.bg) << p.what << " at row " << p.row << " col " << p.col;
        EXPECT_FALSE(cell.blink || cell.reverse) << p.what;
    }
    // The display line is black across its 30 cells, with the 0 at the right.
    EXPECT_EQ(ScreenText(screen, 8, 26, 30, at), std::string(29, ' ') + "0") << dump;
    for (int col = 26; col <= 55; ++col) {
        EXPECT_EQ(ScreenCell(screen, 8, col, at).bg.rgb, kBlack) << "display line col " << col;
    }
}

TEST(FirstFrame, CellByCellInAUtf8Terminal) {
    PtySession zentrix(ZentrixCommand(), TrueColorTerminal());
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();
    const VtermScreen& screen = zentrix.Screen();
    std::string dump = zentrix.Dump();

    EXPECT_EQ(CellAt(screen, 5, 22).ch, U'\u2554') << dump;
    ExpectCalculator(screen, {}, dump);
    for (const Caption& caption : kUtf8Captions) {
        int width = Utf8Length(caption.text);
        EXPECT_EQ(TextAt(screen, caption.row, caption.col, width), caption.text)
            << "caption at row " << caption.row << " col " << caption.col << dump;
    }
    // The terminal is in the program's modes; the shortcut panel waits for F1.
    EXPECT_FALSE(screen.CursorVisible());
    EXPECT_NE(screen.MouseMode(), 0);
    EXPECT_EQ(TextAt(screen, 2, 62, 18), std::string(18, ' ')) << dump;
}

TEST(FirstFrame, PlainCaptionsAndNoEightBitBytesUnderTheCLocale) {
    PtySession zentrix(ZentrixCommand(), TrueColorTerminal(80, 25, "C"));
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();
    const VtermScreen& screen = zentrix.Screen();

    static constexpr Caption kPlain[] = {
        {11, 26, "SQR"}, {11, 34, " / "}, {13, 26, "x^2"}, {15, 26, "x^n"}, {13, 30, " 7 "}};
    for (const Caption& caption : kPlain) {
        EXPECT_EQ(TextAt(screen, caption.row, caption.col, 3), caption.text)
            << "caption at row " << caption.row << " col " << caption.col << zentrix.Dump();
    }
    const std::string& bytes = zentrix.Output();
    std::size_t high = 0;
    for (unsigned char byte : bytes) high += byte >= 0x80;
    EXPECT_EQ(high, 0u) << "bytes of 0x80 or above sent to an ASCII terminal";
    for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col) {
            char32_t ch = CellAt(screen, row, col).ch;
            ASSERT_LT(ch, 0x80u) << "row " << row << " col " << col << zentrix.Dump();
        }
    }
    // The frame is still there, in ASCII stand-ins and the same colours.
    EXPECT_NE(CellAt(screen, 5, 22).ch, U' ');
    EXPECT_EQ(CellAt(screen, 5, 22).bg.rgb, kBlue);
    EXPECT_EQ(CellAt(screen, 13, 31).bg.rgb, kBrown);
}

TEST(FirstFrame, CentredInALargerTerminalWithMouseTranslated) {
    PtySession zentrix(ZentrixCommand(), TrueColorTerminal(100, 30));
    // 20 spare columns split evenly; 5 spare rows leave 2 or 3 above.
    const Offset kLower{10, 2}, kUpper{10, 3};
    ASSERT_TRUE(zentrix.WaitFor([&](const VtermScreen& screen) {
        return FrameDrawn(kLower)(screen) || FrameDrawn(kUpper)(screen);
    })) << zentrix.Dump();
    Offset at = FrameDrawn(kLower)(zentrix.Screen()) ? kLower : kUpper;
    ExpectCalculator(zentrix.Screen(), at, zentrix.Dump());

    zentrix.Click(31 + at.cols, 13 + at.rows);  // on the "7"
    EXPECT_TRUE(zentrix.WaitFor(DisplayShows("7", at))) << zentrix.Dump();
}

TEST(FirstFrame, NoticeInASmallTerminalThenTheCalculatorAfterGrowing) {
    PtySession zentrix(ZentrixCommand(), TrueColorTerminal(60, 20));
    auto noticeShown = [](const VtermScreen& screen) {
        for (int row = 0; row < screen.Rows(); ++row) {
            if (screen.RowText(row).find("80 x 25") != std::string::npos) return true;
        }
        return false;
    };
    ASSERT_TRUE(zentrix.WaitFor(noticeShown)) << zentrix.Dump();
    zentrix.WaitQuiet();
    for (int row = 0; row < 20; ++row) {
        EXPECT_EQ(zentrix.Screen().RowText(row).find("╔"), std::string::npos)
            << "calculator drawn into a too small terminal" << zentrix.Dump();
    }

    // Keys and clicks do nothing while the notice is shown: not the hidden OFF button under
    // the click (screen column 54, row 11, here terminal column 44, row 9), not a digit.
    zentrix.Click(44, 9);
    zentrix.Type("5");
    EXPECT_FALSE(zentrix.WaitExit(300)) << "a click on the notice switched the calculator off";

    zentrix.Resize(80, 25);
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();
    ExpectCalculator(zentrix.Screen(), {}, zentrix.Dump());
    EXPECT_FALSE(noticeShown(zentrix.Screen())) << zentrix.Dump();
}

}  // namespace
}  // namespace zentrix::testing
