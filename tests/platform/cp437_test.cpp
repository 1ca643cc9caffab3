#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/cp437_text.h"

namespace zentrix {
namespace {

using testing::Cp437FromUnicode;
using testing::Cp437FromUtf8;

std::string Hex(int byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

// The glyphs the calculator draws, and a sample of the rest, as a terminal should get them.
TEST(Cp437, GlyphsReachTheTerminalAsTheirUnicodeCharacterOrAnAsciiStandIn) {
    struct Case {
        int byte;
        const char* utf8;
        char ascii;
    };
    static const Case kCases[] = {
        {0x0E, "♫", '#'}, {0xC9, "╔", '+'}, {0xCD, "═", '-'}, {0xBB, "╗", '+'}, {0xBA, "║", '|'},
        {0xC8, "╚", '+'}, {0xBC, "╝", '+'}, {0xDA, "┌", '+'}, {0xC4, "─", '-'}, {0xBF, "┐", '+'},
        {0xB3, "│", '|'}, {0xC0, "└", '+'}, {0xD9, "┘", '+'}, {0xF6, "÷", '/'}, {0xFB, "√", 'v'},
        {0xFC, "ⁿ", 'n'}, {0xFD, "²", '2'}, {0x01, "☺", 'o'}, {0x0D, "♪", '#'}, {0x7F, "⌂", '^'},
        {0x80, "Ç", 'C'}, {0x9A, "Ü", 'U'}, {0xE1, "ß", 'B'}, {0xE3, "π", 'p'}, {0xDB, "█", '#'},
        {0xFE, "■", '#'}, {0x41, "A", 'A'}, {0x20, " ", ' '}, {0x00, " ", ' '}, {0xFF, " ", ' '},
    };
    for (const Case& c : kCases) {
        auto byte = static_cast<std::uint8_t>(c.byte);
        EXPECT_EQ(GlyphBytes(byte, true), c.utf8) << "byte " << Hex(c.byte);
        EXPECT_EQ(GlyphBytes(byte, false), std::string(1, c.ascii)) << "byte " << Hex(c.byte);
    }
}

// A slip in the 256-entry table shows as a duplicate, a control character or a byte that
// does not come back from its own character.
// An 8-bit terminal gets the glyphs its own character set has, and the ASCII stand-in for
// the others: the glyph captions, the frame, the sound button.
TEST(Cp437, EightBitCharacterSetsUseTheirOwnSigns) {
    struct Case {
        ByteCharset charset;
        std::uint8_t glyph;
        const char* bytes;
    };
    using enum ByteCharset;
    static const Case kCases[] = {
        {kLatin1, 0xF6, "\xF7"},  // ÷
        {kLatin1, 0xFD, "\xB2"},  // ²
        {kLatin1, 0xE1, "\xDF"},  // ß
        {kLatin1, 0xAB, "\xBD"},  // ½
        {kLatin1, 0xFB, "v"},     // √ is not in ISO-8859-1
        {kLatin1, 0xC9, "+"},     // nor is box drawing
        {kLatin1, 0x0E, "#"},     // nor are notes
        {kLatin1, 0xFF, " "},     // the no-break space goes out as a space everywhere
        {kLatin9, 0xF6, "\xF7"}, {kLatin9, 0xFD, "\xB2"},
        {kLatin9, 0xAB, "%"},    // ISO-8859-15 has the euro sign where ISO-8859-1 has ½
        {kKoi8R, 0xFB, "\x96"},  // √
        {kKoi8R, 0xF6, "\x9F"},  // ÷
        {kKoi8R, 0xFD, "\x9D"},  // ²
        {kKoi8R, 0xC9, "\xA5"},  // ╔
        {kKoi8R, 0xCD, "\xA0"},  // ═
        {kKoi8R, 0xB7, "\xA7"},  // ╖
        {kKoi8U, 0xC9, "\xA5"},  {kKoi8U, 0xB7, "+"},  // KOI8-U has a Ukrainian letter there
        {kKoi8R, 0xFF, " "},     {kAscii, 0xF6, "/"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(GlyphBytes(c.glyph, false, c.charset), c.bytes)
            << "byte " << Hex(c.glyph) << " in set " << static_cast<int>(c.charset);
        EXPECT_EQ(GlyphBytes(c.glyph, true, c.charset), GlyphBytes(c.glyph, true));
    }
    for (int ch = 0x20; ch < 0x7F; ++ch) {
        auto byte = static_cast<std::uint8_t>(ch);
        EXPECT_EQ(GlyphBytes(byte, false, kKoi8R), std::string(1, static_cast<char>(ch)));
    }
}

TEST(Cp437, EveryGlyphIsADistinctPrintableCharacterThatMapsBack) {
    std::set<char32_t> seen;
    for (int byte = 1; byte < 256; ++byte) {
        char32_t cp = kCp437ToUnicode[byte];
        EXPECT_TRUE(seen.insert(cp).second) << Hex(byte) << " repeats an earlier glyph";
        EXPECT_FALSE(cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) << Hex(byte) << " is a control";
        EXPECT_EQ(Cp437FromUnicode(cp), byte) << Hex(byte);
        EXPECT_EQ(Cp437FromUtf8(std::string(EncodeUtf8(cp).View())), std::string(1, char(byte)))
            << Hex(byte);
    }
    EXPECT_EQ(kCp437ToUnicode[0], U' ');
}

TEST(Cp437, UnicodeTextBecomesCodePageBytes) {
    struct Case {
        const char* utf8;
        std::string cp437;
    };
    static const Case kCases[] = {
        {"╔══╗", "\xC9\xCD\xCD\xBB"},
        {"║  │ x² ÷ √ xⁿ", "\xBA  \xB3 x\xFD \xF6 \xFB x\xFC"},
        {"€ 5", "? 5"},  // not in the code page
        {"a\xFF"
         "b",
         "a?b"},             // malformed
        {"\xE2\x95", "??"},  // cut short
        {"", ""},
    };
    for (const Case& c : kCases) EXPECT_EQ(Cp437FromUtf8(c.utf8), c.cp437) << c.utf8;
}

TEST(Cp437, AsciiStandInsArePrintableAndKeepAsciiItself) {
    for (int byte = 0; byte < 256; ++byte) {
        std::string_view out = GlyphBytes(static_cast<std::uint8_t>(byte), false);
        ASSERT_EQ(out.size(), 1u) << Hex(byte);
        EXPECT_GE(out[0], 0x20) << Hex(byte);
        EXPECT_LE(out[0], 0x7E) << Hex(byte);
        if (byte >= 0x20 && byte <= 0x7E) {
            EXPECT_EQ(out[0], byte) << Hex(byte);
        }
    }
}

TEST(Cp437, Utf8EncodingCoversEveryLength) {
    struct Case {
        char32_t cp;
        std::string bytes;
    };
    static const Case kCases[] = {
        {U'A', "A"},
        {U'\u00F7', "\xC3\xB7"},
        {U'\u07FF', "\xDF\xBF"},
        {U'\u0800', "\xE0\xA0\x80"},
        {U'\u266B', "\xE2\x99\xAB"},
        {U'\U0001F3B5', "\xF0\x9F\x8E\xB5"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(EncodeUtf8(c.cp).View(), c.bytes) << "U+" << std::hex << unsigned(c.cp);
    }
}

}  // namespace
}  // namespace zentrix
