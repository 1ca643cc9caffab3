// The display line: grouping, separators, cutting and the overflow error.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/engine.h"
#include "core/state/flags.h"
#include "platform/console.h"
#include "tests/support/fake_backend.h"
#include "tests/support/table.h"
#include "ui/display.h"

namespace zentrix::testing {
namespace {

constexpr int kLightGreen = 0x0A;
constexpr int kRed = 0x04;
constexpr std::string_view kTooBig = "Number too big! Sorry.";

// Marks a case whose value the display refuses with the "#001" message.
constexpr std::nullopt_t kRefused = std::nullopt;

// One row of the table: the value handed to ShowNumber and the text expected to end in column 55.
struct DisplayCase {
    std::string value;
    std::optional<std::string> shown;  // the text that ends in column 55, or kRefused
};
// Lets GoogleTest print a failing case readably instead of as raw bytes.
void PrintTo(const DisplayCase& c, std::ostream* os) {
    *os << "value " << Quoted(c.value) << " shown as "
        << (c.shown ? Quoted(*c.shown) : std::string("the refusal"));
}

class ShowNumberTest : public ::testing::Test {
  protected:
    // The separators and flags are globals, so they are reset here; otherwise a test that changes
    // ThousandsSeparator would change the ones that follow.
    void SetUp() override {
        StartConsole(backend, traits);
        ResetFlags();
        ResetSeparators();
    }

    // Cells of row 8, columns 26 to 55: the 30 cells of the display line, read from plane 0 for
    // characters and from plane 1 for attributes.
    std::string DisplayLine() const {
        std::string line;
        for (int col = 26; col <= 55; ++col) line += static_cast<char>(ReadCell(8, col, 0));
        return line;
    }

    bool DisplayLineIn(int attribute) const {
        for (int col = 26; col <= 55; ++col) {
            if (ReadCell(8, col, 1) != attribute) return false;
        }
        return true;
    }

    // The text must be at most 30 characters; for example the 22-character refusal gets 8 leading
    // blanks.
    static std::string RightAligned(std::string_view text) {
        return std::string(30 - text.size(), ' ') + std::string(text);
    }

    // Each value is shown over a full line of other digits, so that a cell left
    // unwritten would show.
    void ExpectShown(const std::vector<DisplayCase>& cases) {
        ForEachRow(cases, [this](const DisplayCase& c) {
            // Two setup values go first: a 24-digit value paints the whole line red, then 22
            // digits with 7 separators leave green text in 29 cells. A cell the case under test
            // does not rewrite would then show.
            ShowNumber("888888888888888888888888");  // 24 digits: refused, the line fills red
            ShowNumber("8888888888888888888888");    // 22 digits with separators: 29 cells
            // The refusal on the line above raised ResetRequest; it is cleared so the checks below
            // see only what this case does.
            ResetRequest = false;
            ShowNumber(c.value);
            if (c.shown == kRefused) {
                EXPECT_EQ(DisplayLine(), RightAligned(kTooBig));
                EXPECT_TRUE(DisplayLineIn(kRed));
                EXPECT_TRUE(ResetRequest);
            } else {
                EXPECT_EQ(DisplayLine(), RightAligned(*c.shown));
                EXPECT_TRUE(DisplayLineIn(kLightGreen));
                EXPECT_FALSE(ResetRequest);
            }
        });
    }

    FakeBackend backend;
    TerminalTraits traits;
};

// Digits cycle 1 to 9, so Digits(11) is "12345678912"; every count gives a distinct, recognisable
// run.
std::string Digits(int count) {
    std::string digits;
    for (int i = 0; i < count; ++i) digits += static_cast<char>('1' + i % 9);
    return digits;
}

// The limits come from 30 cells: 23 digits plus 7 separators fill 30 and are shown, while 24
// digits need 31 and are refused. A minus sign takes one cell, so only 22 digits fit after it. A
// fraction is cut after 30 cells, which leaves 28 digits after "0.".
TEST_F(ShowNumberTest, DefaultSeparators) {
    ExpectShown({
        {"0", "0"},
        {"999", "999"},
        {"1234", "1'234"},
        {"123456", "123'456"},
        {"1234567", "1'234'567"},
        {"-1234.5", "-1'234.5"},
        {"-0.25", "-0.25"},
        {"12.", "12."},
        {"-0", "-0"},
        {"-0.", "-0."},
        {"-", "-"},
        {"", ""},
        {"0.00001", "0.00001"},
        {"12345678901234567890123", "12'345'678'901'234'567'890'123"},
        {"123456789012345678901234", kRefused},
        {"-1234567890123456789012", "-1'234'567'890'123'456'789'012"},
        {"-12345678901234567890123", kRefused},
        {"0." + std::string(60, '3'), "0.3333333333333333333333333333"},
        {"0." + std::string(59, '6') + "7", "0.6666666666666666666666666666"},  // not rounded
        {"-0." + std::string(59, '9'), "-0.999999999999999999999999999"},
        // the integer part fills the line: the decimal separator is cut off
        {"12345678901234567890123.5", "12'345'678'901'234'567'890'123"},
        // 29 cells of integer part: only the separator follows
        {"1234567890123456789012.5", "1'234'567'890'123'456'789'012."},
        {OverflowText(), kRefused},
    });
}

// SetUp restores the default separators before each test, so these settings last only for this
// test.
TEST_F(ShowNumberTest, CountrySeparators) {
    ThousandsSeparator = ".";
    DecimalSeparator = ",";
    ExpectShown({
        {"1234567.5", "1.234.567,5"},
        {"1000000.5", "1.000.000,5"},
        {"-0.5", "-0,5"},
        {"12.", "12,"},
        {"999", "999"},
    });
    ThousandsSeparator = " ";
    ExpectShown({{"1234567.5", "1 234 567,5"}});
}

// With no thousands separator only the digits count: 30 fit, 31 are refused, and a minus sign
// leaves room for 29.
TEST_F(ShowNumberTest, EmptyThousandsSeparator) {
    ThousandsSeparator = "";
    ExpectShown({
        {"1234567.5", "1234567.5"},
        {Digits(30), Digits(30)},
        {Digits(31), kRefused},
        {"-" + Digits(29), "-" + Digits(29)},
        {"-" + Digits(30), kRefused},
        {Digits(29) + ".5", Digits(29) + "."},
    });
}

// Columns 25 and 56 lie just outside the 30-cell line; the '#' fill there must survive, and the
// check on SetColor is what the test takes as proof that the default colours were left set.
TEST_F(ShowNumberTest, LeavesLightGreyOnBlackAndTouchesOnlyTheLine) {
    SetCursor(8, 25);
    PutText(std::string(32, '#'));
    ShowNumber("42");
    EXPECT_EQ(SetColor(7, 0), 7);
    EXPECT_EQ(ReadCell(8, 25, 0), '#');
    EXPECT_EQ(ReadCell(8, 56, 0), '#');
    EXPECT_EQ(ReadCell(8, 55, 0), '2');
    EXPECT_EQ(ReadCell(8, 55, 1), kLightGreen);
}

}  // namespace
}  // namespace zentrix::testing
