// The first frame as a terminal shows it: characters and colours of every cell against the
// golden screen, the plain captions outside UTF-8, centring and the size notice.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/screen_model.h"
#include "tests/e2e/zentrix_screen.h"
#include "tests/support/golden_screen.h"

namespace zentrix::testing {
namespace {

struct Caption {
    int row;
    int col;
    const char* text;
};

std::string Hex(Rgb rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", rgb.r, rgb.g, rgb.b);
    return text;
}

// Every cell of the calculator's screen at `at` shows the golden screen's character in its
// colours, never blinking or reversed. Reports the first few cells that differ.
void ExpectScreen(const VtermScreen& screen, const GoldenScreen& golden, Offset at,
                  const std::string& dump) {
    ASSERT_EQ(golden.cells.size(), static_cast<std::size_t>(kScreenRows * kScreenCols));
    int wrong = 0;
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int col = 1; col <= kScreenCols; ++col) {
            const GoldenCell& want = golden.At(row, col);
            const TermCell got = ScreenCell(screen, row, col, at);
            const std::string text = ScreenText(screen, row, col, 1, at);
            if (text == want.text && got.fg.rgb == kPcColors[want.fg] &&
                got.bg.rgb == kPcColors[want.bg] && !got.blink && !got.reverse) {
                continue;
            }
            if (++wrong <= 5) {
                ADD_FAILURE() << "row " << row << " col " << col << ": shows \"" << text
                              << "\" fg #" << Hex(got.fg.rgb) << " bg #" << Hex(got.bg.rgb)
                              << (got.blink ? " blink" : "") << (got.reverse ? " reverse" : "")
                              << ", golden \"" << want.text << "\" fg " << want.fg << " bg "
                              << want.bg;
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "cells that differ from the golden screen" << dump;
}

TEST(FirstFrame, CellByCellInAUtf8Terminal) {
    PtySession zentrix(ZentrixCommand(), TrueColorTerminal());
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();
    const VtermScreen& screen = zentrix.Screen();
    std::string dump = zentrix.Dump();

    ExpectScreen(screen, LoadGoldenScreen("first_frame"), {}, dump);
    // The terminal is in the program's modes.
    EXPECT_FALSE(screen.CursorVisible());
    EXPECT_NE(screen.MouseMode(), 0);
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
    ExpectScreen(zentrix.Screen(), LoadGoldenScreen("first_frame"), at, zentrix.Dump());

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
    // The first frame, but with the pointer where the click left it: on the OFF caption's
    // "F", white on black, and gone from its starting cell.
    GoldenScreen expected = LoadGoldenScreen("first_frame");
    ASSERT_FALSE(expected.cells.empty());
    expected.At(2, 2) = {" ", 7, 0};
    expected.At(11, 54) = {"F", 15, 0};
    ExpectScreen(zentrix.Screen(), expected, {}, zentrix.Dump());
    EXPECT_FALSE(noticeShown(zentrix.Screen())) << zentrix.Dump();
}

}  // namespace
}  // namespace zentrix::testing
