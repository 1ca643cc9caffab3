// Separators and keypad glyphs chosen from the locale, and arithmetic that ignores it.
#include <gtest/gtest.h>
#include <locale.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "app/locale.h"
#include "core/engine/engine.h"
#include "core/state/flags.h"
#include "platform/console.h"
#include "tests/support/fake_backend.h"
#include "ui/display.h"
#include "ui/keypad.h"

namespace zentrix::testing {
namespace {

// Runs the start-up decisions under one locale, as the environment would choose it.
class LocaleTest : public ::testing::Test {
  protected:
    // Both the value and whether LC_ALL was set are kept, because an unset variable is restored by
    // removing it. The separators and glyphs are reset so that no test sees what another one
    // chose.
    void SetUp() override {
        const char* before = std::getenv("LC_ALL");
        if (before != nullptr) savedLcAll = before;
        hadLcAll = before != nullptr;
        ResetSeparators();
        ResetGlyphs();
    }
    // The process locale goes back to C, since a test may have switched it with setlocale.
    void TearDown() override {
        if (hadLcAll) {
            setenv("LC_ALL", savedLcAll.c_str(), 1);
        } else {
            unsetenv("LC_ALL");
        }
        setlocale(LC_ALL, "C");
        ResetSeparators();
        ResetGlyphs();
    }

    // The tests need these locales generated (scripts/install-deps does it); a missing
    // one is a failure, not a reason to skip.
    static void UseLocale(const char* name) {
        // C and POSIX are always there, so only named locales are probed.
        if (std::string_view(name) != "C" && std::string_view(name) != "POSIX") {
            // newlocale tries the locale without touching the process locale, and the probe is
            // freed right away.
            const locale_t probe = newlocale(LC_ALL_MASK, name, nullptr);
            ASSERT_NE(probe, nullptr) << "locale " << name << " is not installed";
            freelocale(probe);
        }
        // Only the environment changes here; the process locale stays as it is until something
        // calls setlocale with an empty name.
        setenv("LC_ALL", name, 1);
    }

    // Reads the display line, row 8 from column 26 to 55, one byte per cell, with the leading
    // blanks of the right-aligned number dropped.
    static std::string DisplayText() {
        std::string line;
        for (int col = 26; col <= 55; ++col) line += static_cast<char>(ReadCell(8, col, 0));
        const auto first = line.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : line.substr(first);
    }

    std::string savedLcAll;
    bool hadLcAll = false;
};

TEST_F(LocaleTest, SeparatorsFollowTheLocale) {
    struct Case {
        const char* locale;
        const char* shown;  // one million two hundred ..., and a half
    };
    // The C locales give no grouping of their own, so the default apostrophe and point show.
    static const Case kCases[] = {
        {"en_US.UTF-8", "1,234,567.5"}, {"de_DE.UTF-8", "1.234.567,5"},
        {"fr_FR.UTF-8", "1 234 567,5"},  // narrow no-break space
        {"de_CH.UTF-8", "1'234'567.5"},  // typographic apostrophe
        {"C", "1'234'567.5"},           {"POSIX", "1'234'567.5"},
        {"C.UTF-8", "1'234'567.5"},
    };
    FakeBackend backend;
    // A fake backend and default traits give ShowNumber a screen to write to.
    StartConsole(backend, TerminalTraits{});
    ResetFlags();
    for (const Case& c : kCases) {
        UseLocale(c.locale);
        InitSeparators();
        ShowNumber("1234567.5");
        EXPECT_EQ(DisplayText(), c.shown) << "locale " << c.locale;
        // Numbers are still read and written the C way once the separators are known.
        EXPECT_STREQ(setlocale(LC_NUMERIC, nullptr), "C") << "locale " << c.locale;
        EXPECT_STREQ(localeconv()->decimal_point, ".") << "locale " << c.locale;
    }
}

TEST_F(LocaleTest, AnUnknownLocaleKeepsTheDefaults) {
    setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
    // A value that is not a default is set first, so the test proves InitSeparators writes the
    // defaults back.
    ThousandsSeparator = "?";
    InitSeparators();
    EXPECT_EQ(ThousandsSeparator, "'");
    EXPECT_EQ(DecimalSeparator, ".");
}

TEST_F(LocaleTest, GlyphsFollowTheCharacterSet) {
    UseLocale("de_DE.UTF-8");
    InitGlyphs();
    EXPECT_EQ(GlyphDivide, " \xF6 ");
    EXPECT_EQ(GlyphSqrt, " \xFB ");
    EXPECT_EQ(GlyphPower, " x\xFC");
    EXPECT_EQ(GlyphSquare, " x\xFD");

    UseLocale("C");
    InitGlyphs();
    EXPECT_EQ(GlyphDivide, " / ");
    EXPECT_EQ(GlyphSqrt, "SQR");
    EXPECT_EQ(GlyphPower, "x^n");
    EXPECT_EQ(GlyphSquare, "x^2");
}

// Each result is first computed under C, then again under a locale whose decimal point is a comma,
// and must be the same; the last check pins one result outright.
TEST_F(LocaleTest, ArithmeticIgnoresTheLocale) {
    struct Case {
        const char* first;
        const char* second;
        const char* operation;
    };
    static const Case kCases[] = {
        {"0.1", "0.2", "+"}, {"10", "4", "/"},    {"2", "0", "SQR"},    {"1234.5", "-0.25", "*"},
        {"2.5", "0", "ln"},  {"1.5", "2.5", "^"}, {"3.75", "2", "CMP"}, {"4.0", "0", "INT?"},
    };
    std::string inC[std::size(kCases)];
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        inC[i] = Compute(kCases[i].first, kCases[i].second, kCases[i].operation);
    }
    UseLocale("de_DE.UTF-8");
    // setlocale with an empty name takes the locale from LC_ALL, which was just set.
    ASSERT_NE(setlocale(LC_ALL, ""), nullptr);
    ASSERT_STREQ(localeconv()->decimal_point, ",");  // a comma would now creep into strtod
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        EXPECT_EQ(Compute(c.first, c.second, c.operation), inC[i])
            << c.first << " " << c.operation << " " << c.second;
    }
    EXPECT_EQ(Compute("0.1", "0.2", "+"), "0.3");
}

// Spellings of a name are treated alike, and 0 means no code page fits. KOI8-R maps to 866 but
// KOI8-U does not.
TEST(CodePageForCharset, Table) {
    struct Case {
        std::string_view charset;
        int codePage;
    };
    static const Case kCases[] = {
        {"UTF-8", 437},
        {"utf8", 437},
        {"ISO-8859-1", 850},
        {"ISO-8859-15", 850},
        {"ISO_8859-1", 850},
        {"ISO-8859-2", 852},
        {"KOI8-R", 866},
        {"ANSI_X3.4-1968", 0},
        {"ISO-8859-5", 0},
        {"KOI8-U", 0},
        {"", 0},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(CodePageForCharset(c.charset), c.codePage) << "charset " << c.charset;
    }
}

// Code pages that lack some of the glyphs get ASCII text for just those; unknown pages and 0 get
// all the ASCII forms.
TEST(GlyphsForCodePage, Table) {
    struct Case {
        int codePage;
        GlyphSet glyphs;
    };
    constexpr GlyphSet kFull{" \xF6 ", " \xFB ", " x\xFC", " x\xFD"};
    constexpr GlyphSet kWestern{" \xF6 ", "SQR", "x^n", " x\xFD"};
    constexpr GlyphSet kCentral{" \xF6 ", "SQR", "x^n", "x^2"};
    constexpr GlyphSet kCyrillic{" / ", " \xFB ", "x^n", "x^2"};
    constexpr GlyphSet kPlain{" / ", "SQR", "x^n", "x^2"};
    static const Case kCases[] = {
        {437, kFull},    {860, kFull},    {861, kFull},    {863, kFull},     {865, kFull},
        {737, kFull},    {790, kFull},    {991, kFull},    {775, kWestern},  {850, kWestern},
        {857, kWestern}, {858, kWestern}, {852, kCentral}, {866, kCyrillic}, {862, kPlain},
        {0, kPlain},     {1252, kPlain},  {65001, kPlain},
    };
    for (const Case& c : kCases) {
        const GlyphSet g = GlyphsForCodePage(c.codePage);
        EXPECT_EQ(g.divide, c.glyphs.divide) << "code page " << c.codePage;
        EXPECT_EQ(g.sqrt, c.glyphs.sqrt) << "code page " << c.codePage;
        EXPECT_EQ(g.power, c.glyphs.power) << "code page " << c.codePage;
        EXPECT_EQ(g.square, c.glyphs.square) << "code page " << c.codePage;
    }
}

// The separator text is read in the given character set, and a no-break space of either width
// shows as a space. The right quotation mark becomes an apostrophe, and empty text stays empty.
// Anything else, broken bytes or two characters included, gives the fallback passed as the third
// argument.
TEST(SeparatorFromLocaleText, Table) {
    struct Case {
        std::string_view text;
        std::string_view charset;
        std::string_view separator;
    };
    static const Case kCases[] = {
        {",", "UTF-8", ","},
        {".", "UTF-8", "."},
        {"", "UTF-8", ""},
        {"\xC2\xA0", "UTF-8", " "},      // no-break space
        {"\xE2\x80\xAF", "UTF-8", " "},  // narrow no-break space
        {"\xE2\x80\x99", "UTF-8", "'"},  // right single quotation mark
        {"\xA0", "ISO-8859-1", " "},
        {"\xA0", "KOI8-R", "#"},
        {"\x9A", "KOI8-R", " "},  // KOI8's no-break space
        {"\x9A", "KOI8-U", " "},
        {"\x9A", "ISO-8859-1", "#"},
        {"\xE2\x82\xAC", "UTF-8", "#"},  // euro sign: nothing to show it with
        {"\xD9\xAC", "UTF-8", "#"},      // Arabic thousands separator
        {"\xE2\x80", "UTF-8", "#"},      // broken text
        {"\x01", "UTF-8", "#"},
        {",,", "UTF-8", "#"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(SeparatorFromLocaleText(c.text, c.charset, "#"), c.separator)
            << "text of " << c.text.size() << " bytes in " << c.charset;
    }
}

}  // namespace
}  // namespace zentrix::testing
