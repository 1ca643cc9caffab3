#include "platform/cp437.h"

namespace zentrix {
namespace {

// The glyphs in UTF-8, encoded once at compile time so that drawing a cell copies bytes.
constexpr std::array<Utf8Char, 256> kGlyphUtf8 = [] {
    std::array<Utf8Char, 256> table{};
    for (int ch = 0; ch < 256; ++ch) table[ch] = EncodeUtf8(kCp437ToUnicode[ch]);
    // Terminals differ in how they show a no-break space; a space looks the same everywhere.
    table[255] = EncodeUtf8(U' ');
    return table;
}();

}  // namespace

std::string_view GlyphBytes(std::uint8_t ch, bool utf8) {
    if (utf8) return kGlyphUtf8[ch].View();
    return kCp437ToAscii.substr(ch, 1);
}

}  // namespace zentrix
