/*
 * Checks DecodeUtf8 on a table of inputs, comparing its status, its consumed length and, for a
 * decoded character, its code point.
 */
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace zentrix {
namespace {

TEST(Utf8, DecodesOnlyWellFormedCharacters) {
    using Status = Utf8Decoded::Status;
    // One row of the table. For kIncomplete the length is the number of bytes present, and for
    // kInvalid it is the number of bytes taken as one bad sequence.
    struct Case {
        std::string text;
        Status status;
        char32_t codePoint;  // kCharacter only
        std::size_t length;
    };
    static const Case kCases[] = {
        {"A!", Status::kCharacter, U'A', 1},
        {"\xC3\xB7x", Status::kCharacter, U'\u00F7', 2},
        {"\xE2\x80\xAF", Status::kCharacter, U'\u202F', 3},
        {"\xF0\x9F\x8E\xB5", Status::kCharacter, U'\U0001F3B5', 4},
        {"\xF4\x8F\xBF\xBF", Status::kCharacter, U'\U0010FFFF', 4},
        {"", Status::kIncomplete, 0, 0},
        {"\xE2\x80", Status::kIncomplete, 0, 2},
        {"\xF0", Status::kIncomplete, 0, 1},
        {"\x80", Status::kInvalid, 0, 1},          // a continuation byte alone
        {"\xC0\x80", Status::kInvalid, 0, 1},      // overlong forms
        {"\xE0\x80\x80", Status::kInvalid, 0, 1},  // the byte after the lead is out of range
        {"\xF0\x8F\xBF\xBF", Status::kInvalid, 0, 1},
        {"\xED\xA0\x80", Status::kInvalid, 0, 1},      // a surrogate
        {"\xF4\x90\x80\x80", Status::kInvalid, 0, 1},  // above U+10FFFF
        {"\xF5\x80\x80\x80", Status::kInvalid, 0, 1},
        {"\xE2\x80x", Status::kInvalid, 0, 2},  // cut short: "x" starts the next character
        {"\xFF", Status::kInvalid, 0, 1},
    };
    for (const Case& c : kCases) {
        // PrintToString shows the row's bytes escaped, since many of them are not printable.
        SCOPED_TRACE(::testing::PrintToString(c.text));
        const Utf8Decoded d = DecodeUtf8(c.text);
        EXPECT_EQ(d.status, c.status);
        EXPECT_EQ(d.length, c.length);
        // Rows that are not kCharacter hold 0 as their code point, and that value is never
        // compared.
        if (c.status == Status::kCharacter) {
            EXPECT_EQ(d.codePoint, c.codePoint);
        }
    }
}

}  // namespace
}  // namespace zentrix
