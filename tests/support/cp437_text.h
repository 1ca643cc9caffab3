// Code page 437 text written readably in tests: box drawing and glyphs as Unicode.
#pragma once

#include <string>
#include <string_view>

namespace zentrix::testing {

// The code page 437 byte whose glyph is `cp`, or -1 when the code page has none.
int Cp437FromUnicode(char32_t cp);

// UTF-8 text turned into code page 437 bytes. Characters the code page lacks become `missing`,
// and so does each byte of a malformed sequence.
std::string Cp437FromUtf8(std::string_view text, char missing = '?');

}  // namespace zentrix::testing
