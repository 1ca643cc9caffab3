// The calculator played through its keys and read back from the display line.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/key_map.h"
#include "app/shell.h"
#include "core/calculator.h"
#include "core/state/flags.h"
#include "core/state/registers.h"
#include "platform/console.h"
#include "tests/support/calculator_fixture.h"
#include "tests/support/fake_backend.h"
#include "ui/display.h"

namespace zentrix::testing {
namespace {

constexpr int kRed = 0x04;         // red on black
constexpr int kLightGreen = 0x0A;  // light green on black

constexpr std::string_view kTooBig = "Number too big! Sorry.";
constexpr std::string_view kNotAllowed = "NOT ALLOWED";
constexpr std::string_view kDivByZero = "ERROR: DIV BY ZERO";

// The 30 cells of the display line: characters, and whether all of them have one colour.
struct DisplayCells {
    std::string text;
    int attribute = -1;  // the colour shared by every cell, -1 when they differ
};

DisplayCells ReadDisplayCells() {
    DisplayCells cells;
    cells.attribute = ReadCell(8, 26, 1);
    for (int col = 26; col <= 55; ++col) {
        cells.text += static_cast<char>(ReadCell(8, col, 0));
        if (ReadCell(8, col, 1) != cells.attribute) cells.attribute = -1;
    }
    return cells;
}

std::string RightAligned(std::string_view text) {
    return std::string(30 - text.size(), ' ') + std::string(text);
}

// Remembers the display line as it stood when the program last began to wait: an error
// message is on the line only while ShowError waits, since the evaluation that raised it
// shows the accumulator again afterwards.
class WatchingBackend : public FakeBackend {
  public:
    void SleepFor(double ms) override {
        lineDuringWait = ReadDisplayCells();
        FakeBackend::SleepFor(ms);
    }
    DisplayCells lineDuringWait;
};

struct KeyCase {
    const char* keys;
    const char* shown;
};

// Keys as typed: digits, "." and + - * / =, "^" power, ":" MOD, "\" +/-, "[" x², "]" root,
// "!" x!, "%" percent, "m" M+, "M" M-, "r" MR, "c" MC, "\b" C.
class CalculatorKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        StartConsole(backend, traits);
        StartCalculator();
        ResetSeparators();  // the machine's locale must not decide what is shown
    }

    // Runs the command of each key's button, as the shell does on its release, but
    // without the loop passes in between, so that the reset an error requests does not
    // happen and the test can look at what the error left.
    void Keys(std::string_view keys) {
        for (char key : keys) {
            const ButtonId id = LookupKey(std::string_view(&key, 1));
            ASSERT_NE(id, ButtonId::kNone) << "no button for key " << key;
            RunCalculatorCommand(id);
        }
    }

    // From the start state, as after the shell's reset.
    void Fresh() {
        AllClear();
        ResetRequest = false;
        backend.lineDuringWait = {};
    }

    std::string Shown() const {
        const std::string line = ReadDisplayCells().text;
        const auto first = line.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : line.substr(first);
    }

    // Each case from the start state: the display line shows the text in light green,
    // no error was raised, and the accumulator holds a number.
    template <std::size_t N>
    void ExpectTable(const KeyCase (&cases)[N]) {
        for (const KeyCase& c : cases) {
            Fresh();
            Keys(c.keys);
            const DisplayCells cells = ReadDisplayCells();
            EXPECT_EQ(cells.text, RightAligned(c.shown)) << "keys " << c.keys;
            EXPECT_EQ(cells.attribute, kLightGreen) << "keys " << c.keys;
            EXPECT_FALSE(ResetRequest) << "keys " << c.keys;
            EXPECT_NE(Accumulator, "") << "keys " << c.keys;
            EXPECT_NE(Accumulator, "-") << "keys " << c.keys;
        }
    }

    WatchingBackend backend;
    TerminalTraits traits;
};

TEST_F(CalculatorKeys, ChainsEvaluateLeftToRight) {
    static const KeyCase kCases[] = {
        {"2+3*4=", "20"},
        {"2+3==", "5"},
        {"5+=", "5"},
        {"5+3=0+3=", "11"},  // a typed 0 is nothing typed: 8 stays the first operand
        {"5+3=2=", "2"},
        {"9-4-10=", "-5"},
        {"2+3=*4=", "20"},
        {"10/4*2=", "5"},
        {"0.1+0.2=", "0.3"},
        {"1/3=", "0.3333333333333333333333333333"},  // cut at 30 cells, not rounded
        {"2/3=", "0.6666666666666666666666666666"},
        {"5.+1.50=", "6.5"},
    };
    ExpectTable(kCases);
}

TEST_F(CalculatorKeys, OneOperandKeysActOnEverythingEnteredSoFar) {
    static const KeyCase kCases[] = {
        {"3[", "9"},
        {"2+3[", "25"},
        {"2+7]", "3"},
        {"16]]", "2"},
        {"2]", "1.4142135623730950488016887242"},
        {"3+2!", "120"},
        {"0!", "1"},
        {"23!", "25'852'016'738'884'976'640'000"},  // the widest integer the display takes
        {"0]", "0"},
    };
    ExpectTable(kCases);
}

TEST_F(CalculatorKeys, Powers) {
    static const KeyCase kCases[] = {
        {"2^10=", "1'024"},
        {"^0=", "1"},  // 0 to the power 0
        {"2\\^3=", "-8"},
        {"2\\^2=", "4"},
        {"4^0.5=", "2"},
        {"2^1\\=", "0.5"},
        {"10^22=", "10'000'000'000'000'000'000'000"},
        {"0.5^100000=", "0"},  // far below anything the engine writes out
    };
    ExpectTable(kCases);
}

TEST_F(CalculatorKeys, Percent) {
    static const KeyCase kCases[] = {
        {"200+10%", "220"},   {"200-10%", "180"}, {"200*10%", "20"},
        {"200/10%", "2'000"}, {"50%", "0.5"},
    };
    ExpectTable(kCases);
}

TEST_F(CalculatorKeys, ModuloTakesTheSignOfTheDivisor) {
    static const KeyCase kCases[] = {
        {"7:3=", "1"},   {"7\\:3=", "2"}, {"7:3\\=", "-2"}, {"7\\:3\\=", "-1"}, {"6:3=", "0"},
        {"6\\:3=", "0"}, {"7:2=", "1"},   {"5\\:2=", "1"},  {"5:2\\=", "-1"},   {"12:5\\=", "-3"},
    };
    ExpectTable(kCases);
}

TEST_F(CalculatorKeys, EntryEditingAndLimits) {
    static const KeyCase kCases[] = {
        {"1234567890123", "123'456'789'012"},
        {"\\123456789012", "-12'345'678'901"},  // the minus sign takes a place
        {"1.12345678901", "1.1234567890"},
        {"123456789012.12345678901", "123'456'789'012.1234567890"},
        {"000", "0"},
        {"\\7", "-7"},
        {"\\", "-0"},
        {"\\\\", "0"},
        {"\\00", "-0"},
        {".", "0."},
        {"\\.5", "-0.5"},
        {"12.", "12."},
        {"1..5", "1.5"},
        {"1.50", "1.50"},
        {"0.000", "0.000"},
        {"123\b", "12"},
        {"5\b", "0"},
        {"1.5\b", "1."},
        {"\\5\b", "-"},
        {"\\5\b\b", "0"},
        {"5+3\b2=", "7"},
        {"5+3\b\b2=", "2"},  // C with nothing typed drops the pending addition
        {"5+3=\\", "-0"},    // +/- after a result starts a negative entry
        {"5+3=\\2+1=", "-1"},
    };
    ExpectTable(kCases);
}

// +/- on the lone "-" that C leaves of a negative digit empties the entry. It shows as
// a blank line and counts as 0; no register and no calculation ever sees it.
TEST_F(CalculatorKeys, EmptiedEntryCountsAsZero) {
    static const KeyCase kCases[] = {
        {"5\\\b\\", ""},     {"5\\\b\\+3=", "3"},  {"5\\\b\\=", "0"},       {"5+3=5\\\b\\=", "0"},
        {"4*5\\\b\\=", "0"}, {"8+5\\\b=", "8"},  // a lone "-" as the operand
        {"5\\\b+3=", "3"},                       // a lone "-" as the first operand
        {"5\\\b\\7", "7"},   {"5\\\b\\7+1=", "8"}, {"5\\\b\\.5+1=", "1.5"}, {"5\\\b\\\b", "0"},
        {"5\\\b\\\\", "-"},  {"5\\\b\\%", "0"},    {"5\\\b\\[", "0"},       {"5\\\b\\]", "0"},
        {"5\\\b\\!", "1"},   {"5\\\b\\^2=", "0"},  {"5\\\b\\mr", "0"},
    };
    ExpectTable(kCases);
    Fresh();
    Keys("5\\\b\\");
    EXPECT_EQ(EntryValue, "");
    Keys("+");
    EXPECT_EQ(Accumulator, "0");
    EXPECT_EQ(PendingOp, "+");
}

TEST_F(CalculatorKeys, ErrorsShowTheirMessageInRedAndRequestAReset) {
    struct ErrorCase {
        const char* keys;
        std::string_view message;
    };
    static const ErrorCase kCases[] = {
        {"1/0=", kDivByZero},
        {"6/*", kDivByZero},  // the division completes with the operand 0
        {"7:0=", kDivByZero},
        {"^1\\=", kDivByZero},          // 0 to a negative power
        {"10^31=", kTooBig},            // refused by the logarithm test
        {"10^30=", kTooBig},            // computed, then refused by the display
        {"24!", kTooBig},               // computed, then refused by the display
        {"30!", kTooBig},               // above the factorial limit
        {"2\\^99999999999=", kTooBig},  // beyond the engine's range
        {"2\\^99999999998=", kTooBig},
        {"99999999999\\*999999999999=", kTooBig},  // 23 digits and a sign
        {"8\\^0.5=", kNotAllowed},
        {"2.5!", kNotAllowed},
        {"3\\!", kNotAllowed},
        {"4\\]", kNotAllowed},
        {"7.5:2=", kNotAllowed},
        {"7:2.5=", kNotAllowed},
    };
    for (const ErrorCase& c : kCases) {
        Fresh();
        Keys(c.keys);
        EXPECT_EQ(backend.lineDuringWait.text, RightAligned(c.message)) << "keys " << c.keys;
        EXPECT_EQ(backend.lineDuringWait.attribute, kRed) << "keys " << c.keys;
        EXPECT_TRUE(ResetRequest) << "keys " << c.keys;
    }
}

// What stays after an error: a refused operation leaves the accumulator as it was and
// shows it again; a computed value the display cannot take leaves the message standing.
TEST_F(CalculatorKeys, WhatTheLineShowsAfterAnError) {
    struct AfterCase {
        const char* keys;
        std::string line;
        int attribute;
    };
    const AfterCase kCases[] = {
        {"8/0=", RightAligned("8"), kLightGreen},
        {"10^31=", RightAligned("10"), kLightGreen},  // refused before it is computed
        {"30!", RightAligned("30"), kLightGreen},
        {"7.5:2=", RightAligned("7.5"), kLightGreen},
        {"2\\^0.5=", RightAligned("-2"), kLightGreen},
        {"10^30=", RightAligned(kTooBig), kRed},  // computed, then refused by the display
        {"24!", RightAligned(kTooBig), kRed},
    };
    for (const AfterCase& c : kCases) {
        Fresh();
        Keys(c.keys);
        const DisplayCells cells = ReadDisplayCells();
        EXPECT_EQ(cells.text, c.line) << "keys " << c.keys;
        EXPECT_EQ(cells.attribute, c.attribute) << "keys " << c.keys;
        EXPECT_EQ(EntryValue, "0") << "keys " << c.keys;
        EXPECT_EQ(PendingOp, "") << "keys " << c.keys;
    }
}

TEST_F(CalculatorKeys, RepeatedSquaresOfATinyValueEndInZero) {
    Fresh();
    Keys("0.0000001");
    for (int i = 0; i < 20; ++i) Keys("[");
    EXPECT_EQ(Shown(), "0");
    EXPECT_FALSE(ResetRequest);
}

int MemoryRecallLook() {
    return ReadCell(15, 50, 1);
}
constexpr int kMemoryLit = 0x6E;    // yellow on brown
constexpr int kMemoryPlain = 0x67;  // light grey on brown

TEST_F(CalculatorKeys, MemoryAndItsIndicator) {
    Fresh();
    EXPECT_EQ(MemoryRecallLook(), kMemoryPlain);
    Keys("5m3mr");
    EXPECT_EQ(Shown(), "8");
    EXPECT_EQ(MemoryValue, "8");
    EXPECT_EQ(MemoryRecallLook(), kMemoryLit);
    Keys("1");  // a recalled value is an entry: typing goes on from it
    EXPECT_EQ(Shown(), "81");
    Keys("c");
    EXPECT_EQ(MemoryValue, "0");
    EXPECT_EQ(MemoryRecallLook(), kMemoryPlain);

    Keys("=2+3m");  // the pending addition is completed first
    EXPECT_EQ(MemoryValue, "5");
    EXPECT_EQ(Shown(), "5");
    Keys("9M");
    EXPECT_EQ(MemoryValue, "-4");
    Keys("\b");  // C with nothing typed keeps the memory
    EXPECT_EQ(MemoryValue, "-4");
    EXPECT_EQ(MemoryRecallLook(), kMemoryLit);

    AllClear();
    EXPECT_EQ(MemoryValue, "0");
    EXPECT_EQ(MemoryRecallLook(), kMemoryPlain);
    EXPECT_EQ(Shown(), "0");
}

TEST_F(CalculatorKeys, ClearEntryWithNothingTypedClearsTheCalculation) {
    Fresh();
    Keys("4m7+2=\b");
    EXPECT_EQ(Shown(), "0");
    EXPECT_EQ(Accumulator, "0");
    EXPECT_EQ(PendingOp, "");
    EXPECT_EQ(MemoryValue, "4");
}

TEST_F(CalculatorKeys, ButtonsOutsideTheCalculatorRunNothing) {
    Fresh();
    Keys("12+3");
    for (int id : {0, 24, 30, 32, 33, 127, -1}) RunCalculatorCommand(ButtonId{id});
    EXPECT_EQ(EntryValue, "3");
    EXPECT_EQ(Accumulator, "12");
    EXPECT_EQ(PendingOp, "+");
    EXPECT_EQ(Shown(), "3");
}

// Through the shell's loop: the error's reset clears everything, the memory included.
TEST_F(CalculatorTest, ErrorEndsInAResetOfEveryRegister) {
    ResetSeparators();
    Type("5m1/0=");
    EXPECT_EQ(Display(), "0");
    EXPECT_EQ(DisplayAttr(), kLightGreen);
    EXPECT_EQ(MemoryValue, "0");
    EXPECT_EQ(Accumulator, "0");
    EXPECT_EQ(ReadCell(15, 50, 1), kMemoryPlain);
    EXPECT_FALSE(ResetRequest);
}

TEST_F(CalculatorTest, KeysReachTheCalculator) {
    ResetSeparators();
    Type("2+3*4=");
    EXPECT_EQ(Display(), "20");
    Type("1234.5\\");
    EXPECT_EQ(Display(), "-1'234.5");
}

}  // namespace
}  // namespace zentrix::testing
