// Pasting a number in and copying the shown value out, on the scripted terminal.
#include "app/clipboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/state/flags.h"
#include "core/state/registers.h"
#include "platform/console.h"
#include "tests/support/calculator_fixture.h"
#include "tests/support/clipboard_requests.h"
#include "ui/display.h"

namespace zentrix {
namespace {

using testing::CalculatorTest;
using testing::ClipboardRequests;

// The control byte that Ctrl+C sends, and the xterm key sequence for Insert with the Ctrl modifier
// (5).
constexpr char kCtrlC[] = "\x03";
constexpr char kCtrlInsert[] = "\x1b[2;5~";

// Wraps text in the bracketed-paste start and end markers, as a terminal sends a paste.
std::string Bracketed(const std::string& text) {
    return "\x1b[200~" + text + "\x1b[201~";
}

class ClipboardTest : public CalculatorTest {
  protected:
    // Sets the shared separators that the display's grouping and the paste reader both use.
    void UseSeparators(std::string decimal, std::string group) {
        DecimalSeparator = std::move(decimal);
        ThousandsSeparator = std::move(group);
    }
    // The low tones (not the 800 Hz clicks) that sounded since the speaker's change number
    // `from`, by length: "short" for a refused paste (120 ms), "error" for the error tone
    // (500 ms). Tones last up to a clock step (10 ms) longer than asked.
    std::vector<std::string> LowTonesSince(std::size_t from) const {
        // Each tone lasts until the next speaker change, so the last change has no length and is
        // never counted.
        const auto& tones = backend.Tones();
        std::vector<std::string> kinds;
        for (std::size_t i = from; i + 1 < tones.size(); ++i) {
            // Frequency 0 or below, or 300 Hz and above (the 800 Hz clicks), is not a low tone.
            if (tones[i].hz <= 0 || tones[i].hz >= 300) continue;
            const double ms = (tones[i + 1].at - tones[i].at) * 1000;
            if (ms < 1) continue;  // the gate opens a moment before a click loads its pitch
            // Any other length is reported as its number, so a failing test shows what sounded.
            kinds.push_back(ms > 119.99 && ms < 150   ? "short"
                            : ms > 499.99 && ms < 530 ? "error"
                                                      : std::to_string(ms));
        }
        return kinds;
    }
};

// With ',' as the group separator, "12,345.5" is read as 12345.5. The blanks and line end around
// "-0.5" are dropped, and 12345.5 + -0.5 shows as 12,345.
TEST_F(ClipboardTest, PastedNumbersAreEntriesThatTheCalculationGoesOnFrom) {
    UseSeparators(".", ",");
    Press(Bracketed("12,345.5"));
    EXPECT_EQ(Display(), "12,345.5");
    EXPECT_EQ(EntryValue, "12345.5");
    Type("+");
    Press(Bracketed("  -0.5\r\n"));
    EXPECT_EQ(Display(), "-0.5");
    Type("=");
    EXPECT_EQ(Display(), "12,345");

    // Digits typed next are appended, as to a recalled value.
    Press(Bracketed("12"));
    Type("3");
    EXPECT_EQ(Display(), "123");
}

// Seventy threes are cut to sixty, and exponent notation is kept as a plain decimal.
TEST_F(ClipboardTest, APasteIsHeldToSixtySignificantDigits) {
    Press(Bracketed("0." + std::string(70, '3')));
    EXPECT_EQ(EntryValue, "0." + std::string(60, '3'));
    Press(Bracketed("1.5e-7"));
    EXPECT_EQ(EntryValue, "0.00000015");
}

// Memory is checked along with the display: the reset after the error leaves both at 0.
TEST_F(ClipboardTest, ANumberTooBigForTheDisplayTakesTheErrorPath) {
    Type("5m");
    Press(Bracketed("1e30"));
    EXPECT_EQ(Display(), "0") << "the error resets the calculator";
    EXPECT_EQ(MemoryValue, "0");
    EXPECT_EQ(LowTonesSince(0), std::vector<std::string>{"error"}) << "the error tone, once";
}

// Letters, an expression, two numbers, two lines, a lone operator and 5000 digits are all refused.
// The tone count is taken before each paste, so each refusal must give exactly one short tone.
TEST_F(ClipboardTest, AnythingButOneNumberChangesNothingAndSoundsALowTone) {
    Type("7+");
    const std::string refused[] = {"hello", "1+2", "12 34", "3\n4", "=", std::string(5000, '9')};
    for (const std::string& text : refused) {
        const std::size_t tones = backend.Tones().size();
        Press(Bracketed(text));
        EXPECT_EQ(Display(), "7") << text;
        EXPECT_EQ(EntryValue, "0") << text;
        EXPECT_EQ(PendingOp, "+") << text;
        EXPECT_EQ(LowTonesSince(tones), std::vector<std::string>{"short"}) << text;
    }
    Type("s");  // sound off: refused in silence
    const std::size_t tones = backend.Tones().size();
    Press(Bracketed("hello"));
    EXPECT_EQ(backend.Tones().size(), tones);
    EXPECT_EQ(Display(), "7");
}

// The start marker and "12" arrive at once, and then nothing comes for three seconds. The
// unfinished paste is dropped, and the later "3" is typed after the 7.
TEST_F(ClipboardTest, APasteWithoutItsEndIsGivenUpAndTheKeysAfterItCount) {
    Type("7");
    backend.Send("\x1b[200~12", backend.NowMs() + 1);
    backend.Send("3", backend.NowMs() + 3000);
    RunUntilIdle();
    EXPECT_EQ(Display(), "73");
    EXPECT_EQ(LowTonesSince(0), std::vector<std::string>{"short"});
}

// 1/0= brings up the error message; the paste 700 ms later arrives while it still shows, and
// leaves entry and display at 0.
TEST_F(ClipboardTest, APasteDuringAnErrorMessageIsDiscarded) {
    const double start = backend.NowMs();
    backend.Send("1", start + 200);
    backend.Send("/", start + 400);
    backend.Send("0", start + 600);
    backend.Send("=", start + 800);
    backend.Send(Bracketed("42"), start + 1500);  // while the message shows
    RunUntilIdle();
    EXPECT_EQ(Display(), "0");
    EXPECT_EQ(EntryValue, "0");
}

// Here the comma is the decimal point and the full value of 1/3 is copied, sixty digits long, not
// just what the display shows.
TEST_F(ClipboardTest, CtrlCAndCtrlInsertCopyTheWholeValueAndMarkTheDisplay) {
    UseSeparators(",", ".");
    Type("1/3=");
    int attrDuringCopy = -1;
    backend.onSleep = [&](double) {
        if (attrDuringCopy < 0) attrDuringCopy = DisplayAttr();
    };
    // Earlier output is dropped so that only the copy's clipboard requests are read.
    backend.TakeOutput();
    Press(kCtrlC);
    backend.onSleep = nullptr;
    EXPECT_EQ(ClipboardRequests(backend.Output()),
              std::vector<std::string>{"0," + std::string(60, '3')});
    EXPECT_EQ(attrDuringCopy, 0x0A) << "the key's press: nothing marked yet";
    EXPECT_EQ(DisplayAttr(), 0x0A) << "the display is back in its colours";

    Type("*");
    Press(Bracketed("3702"));  // 1234 * 3 with the third digit grouped away
    Type("=");
    EXPECT_EQ(Display(), "1.234");
    backend.TakeOutput();
    Press(kCtrlInsert);
    // The display groups it as 1.234, but the copy carries no group separators.
    EXPECT_EQ(ClipboardRequests(backend.Output()), std::vector<std::string>{"1234"});
}

TEST_F(ClipboardTest, TheCopyMarkShowsWhileItWaits) {
    Type("5");
    std::vector<int> attrs;
    // The attribute is recorded at every sleep, so the mark is caught while it is held.
    backend.onSleep = [&](double) { attrs.push_back(DisplayAttr()); };
    Press(kCtrlC);
    backend.onSleep = nullptr;
    EXPECT_NE(std::find(attrs.begin(), attrs.end(), 0xA0), attrs.end())
        << "black on light green while the mark shows";
    EXPECT_EQ(DisplayAttr(), 0x0A);
    EXPECT_EQ(Display(), "5");
    EXPECT_EQ(EntryValue, "5") << "copying changes nothing";
}

// The decimal point becomes the given separator and a trailing point is dropped. A lone sign or
// empty text gives "0", and trailing zeros stay. An empty separator keeps '.'.
TEST(ClipboardTextTest, IsTheNumberWithTheLocalesPointAndNothingElse) {
    struct Case {
        const char* shown;
        const char* decimal;
        const char* copied;
    };
    for (const Case& c : std::vector<Case>{
             {"1234567.5", ",", "1234567,5"},
             {"-0.25", ".", "-0.25"},
             {"12.", ",", "12"},
             {"1.50", ".", "1.50"},
             {"-", ".", "0"},
             {"", ".", "0"},
             {"7", "", "7"},
             {"7.5", "", "7.5"},
         }) {
        EXPECT_EQ(ClipboardText(c.shown, c.decimal), c.copied) << c.shown;
    }
}

}  // namespace
}  // namespace zentrix
