// Calculations typed on the real program: results, the error message and its reset, and the
// number format of the user's locale.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/e2e/zentrix_screen.h"
#include "tests/support/table.h"

namespace zentrix::testing {
namespace {

struct KeyCase {
    const char* keys;
    const char* display;
};
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << "keys " << Quoted(c.keys) << " showing " << Quoted(c.display);
}

TEST(Calculator, KeySequencesShowTheirResults) {
    static constexpr KeyCase kCases[] = {
        {"2+3*4=", "20"},          // evaluated from left to right, as typed
        {"1234567", "1'234'567"},  // C.UTF-8: no country conventions, the default separators
        {"9]", "3"},
    };
    PtySession zentrix(ZentrixCommand(), TrueColorTerminal());
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();
    ForEachRow(kCases, [&zentrix](const KeyCase& c) {
        zentrix.Send(kDelete);
        ASSERT_TRUE(zentrix.WaitFor(DisplayShows("0"))) << zentrix.Dump();
        zentrix.Pump(150);
        zentrix.Type(c.keys);
        EXPECT_TRUE(zentrix.WaitFor(DisplayShows(c.display))) << zentrix.Dump();
    });
}

TEST(Calculator, DivisionByZeroShowsTheErrorInRedThenClears) {
    PtySession zentrix(ZentrixCommand(), TrueColorTerminal());
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();
    zentrix.Type("1/0=");
    ASSERT_TRUE(zentrix.WaitFor(DisplayShows("ERROR: DIV BY ZERO"))) << zentrix.Dump();
    for (int col = 26; col <= 55; ++col) {
        TermCell cell = CellAt(zentrix.Screen(), 8, col);
        EXPECT_EQ(cell.bg.rgb, kBlack) << "col " << col;
        if (cell.ch != U' ') {
            EXPECT_EQ(cell.fg.rgb, kRed) << "col " << col;
        }
    }
    // The message holds for about two seconds, then the calculator is cleared.
    zentrix.Pump(1000);
    EXPECT_EQ(Display(zentrix.Screen()), "ERROR: DIV BY ZERO") << "message gone too early";
    EXPECT_TRUE(zentrix.WaitFor(DisplayShows("0"), 4000)) << zentrix.Dump();
    EXPECT_EQ(CellAt(zentrix.Screen(), 8, 55).fg.rgb, kLightGreen);
}

TEST(Calculator, GermanLocaleGroupsWithPointsAndUsesADecimalComma) {
    PtySession zentrix(ZentrixCommand(), TrueColorTerminal(80, 25, "de_DE.UTF-8"));
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();
    zentrix.Type("1234567.5");
    EXPECT_TRUE(zentrix.WaitFor(DisplayShows("1.234.567,5"))) << zentrix.Dump();
    // Arithmetic is not thrown by the locale's decimal comma.
    zentrix.Type("*2=");
    EXPECT_TRUE(zentrix.WaitFor(DisplayShows("2.469.135"))) << zentrix.Dump();
}

}  // namespace
}  // namespace zentrix::testing
