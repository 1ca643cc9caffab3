/*
 * Checks ReadPastedNumber, which turns pasted text into a plain decimal string using the locale's
 * decimal and group separators, or refuses it with nullopt. Each table row pairs one set of
 * separators with the pasted text and the expected result. One loop per test compares them and
 * names the locale and text when a row fails. The last test shows that the reader keeps every
 * digit and leaves rounding to Compute.
 */
#include "core/engine/number_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/engine/engine.h"

namespace zentrix {
namespace {

// The separators as start-up sets them from each locale.
struct Separators {
    const char* name;
    std::string_view decimal;
    std::string_view group;
};
// The decimal and group separators differ between these rows, so a figure spelled for one locale
// can be tried under another, as when "12'345" is refused under kEnglish.
constexpr Separators kEnglish{"en_US", ".", ","};
constexpr Separators kGerman{"de_DE", ",", "."};
constexpr Separators kFrench{"fr_FR", ",", " "};
constexpr Separators kSwiss{"de_CH", ".", "'"};
constexpr Separators kNoCountry{"C", ".", "'"};

struct PasteCase {
    Separators locale;
    std::string pasted;
    std::optional<std::string> number;  // nothing: refused
};

// Accepted results are normalised: a plus sign and leading zeros are dropped, trailing fraction
// zeros and a bare point go, "-0" becomes "0", exponents are written out as plain digits, and an
// exponent too large yields OverflowText() rather than a refusal.
TEST(ReadPastedNumberTest, ReadsOneFigureInTheLocalesSpellingOrThePlainOne) {
    const std::vector<PasteCase> cases = {
        {kEnglish, "12,345.5", "12345.5"},
        {kEnglish, "1,234,567", "1234567"},
        {kEnglish, "12345.5", "12345.5"},
        {kEnglish, "  -42\n", "-42"},
        {kEnglish, "\t+7.25\r\n", "7.25"},
        {kEnglish, ".5", "0.5"},
        {kEnglish, "5.", "5"},
        {kEnglish, "007", "7"},
        {kEnglish, "-0", "0"},
        {kEnglish, "1.500", "1.5"},
        {kGerman, "12.345,5", "12345.5"},
        {kGerman, "1.234.567", "1234567"},
        {kGerman, "12.345", "12345"},  // "." before three digits is a group in Germany
        {kGerman, "12.5", "12.5"},     // but a point where it cannot begin a group
        {kGerman, "3.14159", "3.14159"},
        {kGerman, "0,25", "0.25"},
        {kFrench, "12 345,5", "12345.5"},
        {kFrench, "12\u202F345,5", "12345.5"},  // narrow no-break space, as glibc writes it
        {kFrench, "12\u00A0345,5", "12345.5"},
        {kFrench, "12345.5", "12345.5"},
        {kSwiss, "12\u2019345.5", "12345.5"},  // typographic apostrophe
        {kSwiss, "12'345.5", "12345.5"},
        {kNoCountry, "1'000'000.5", "1000000.5"},
        {kEnglish, "\u22123", "-3"},  // typographic minus
        {kEnglish, "1.5e-7", "0.00000015"},
        {kEnglish, "2E3", "2000"},
        {kEnglish, "-1e+2", "-100"},
        {kGerman, "1,5e3", "1500"},
        {kEnglish, "1e-5000", "0"},
        {kEnglish, "1e5000", OverflowText()},
        {kEnglish, "1e99999999999999999999", OverflowText()},
    };
    for (const PasteCase& c : cases) {
        EXPECT_EQ(ReadPastedNumber(c.pasted, c.locale.decimal, c.locale.group), c.number)
            << c.locale.name << " \"" << c.pasted << "\"";
    }
}

TEST(ReadPastedNumberTest, RefusesEverythingButOneNumber) {
    const std::vector<PasteCase> cases = {
        {kEnglish, "", std::nullopt},
        {kEnglish, " \n ", std::nullopt},
        {kEnglish, "hello", std::nullopt},
        {kEnglish, "12 34", std::nullopt},   // two numbers
        {kEnglish, "12\n34", std::nullopt},  // two lines
        {kEnglish, "1+2", std::nullopt},     // an expression
        {kEnglish, "-", std::nullopt},
        {kEnglish, ".", std::nullopt},
        {kEnglish, "--5", std::nullopt},
        {kEnglish, "5-", std::nullopt},
        {kEnglish, "1e", std::nullopt},
        {kEnglish, "1e+", std::nullopt},
        {kEnglish, "e5", std::nullopt},
        {kEnglish, "inf", std::nullopt},
        {kEnglish, "nan", std::nullopt},
        {kEnglish, "0x10", std::nullopt},
        {kEnglish, "1,5", std::nullopt},        // a German decimal under English separators
        {kEnglish, "1,2345", std::nullopt},     // groups hold three digits
        {kEnglish, "1234,567", std::nullopt},   // and the first at most three
        {kEnglish, "1,234.5,6", std::nullopt},  // no groups in the fraction
        {kEnglish, "1.2.3", std::nullopt},
        {kEnglish, "12'345", std::nullopt},  // another locale's group separator
        {kGerman, "1.2345,5", std::nullopt},
        {kGerman, "1,2,3", std::nullopt},
        {kEnglish, "12\x1b[201~", std::nullopt},
        {kEnglish,
         std::string("1\0"
                     "2",
                     3),
         std::nullopt},
    };
    for (const PasteCase& c : cases) {
        EXPECT_EQ(ReadPastedNumber(c.pasted, c.locale.decimal, c.locale.group), c.number)
            << c.locale.name << " \"" << c.pasted << "\"";
    }
}

TEST(ReadPastedNumberTest, KeepsEveryDigitForTheEngineToRound) {
    // Sixty sixes and a seven make 61 digits, more than a double holds, so getting the exact
    // string back shows the reader did not pass it through floating point.
    const std::string digits = std::string(60, '6') + "7";
    EXPECT_EQ(ReadPastedNumber(digits, ".", ","), digits);
    // Adding zero to 0. followed by those 61 digits gives 60 fraction digits. The 60th six rounds
    // up to 7 because the dropped digit is 7, so the engine does the rounding on what the reader
    // kept.
    EXPECT_EQ(Compute(*ReadPastedNumber("0." + digits, ".", ","), "0", "+"),
              "0." + std::string(59, '6') + "7");
}

}  // namespace
}  // namespace zentrix
