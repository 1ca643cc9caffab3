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

// Decodes one character from the front of `text`; returns 0 bytes used for a malformed
// sequence.
struct Decoded {
    char32_t cp;
    std::size_t used;
};
Decoded DecodeUtf8(std::string_view text) {
    auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || length > text.size()) return {0, 0};
    char32_t cp = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {0, 0};
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    return {cp, length};
}

}  // namespace

std::string_view GlyphBytes(std::uint8_t ch, bool utf8) {
    if (utf8) return kGlyphUtf8[ch].View();
    return kCp437ToAscii.substr(ch, 1);
}

int Cp437FromUnicode(char32_t cp) {
    // Code 0 shares the space's glyph; a space is the byte a text means by it.
    for (int ch = 1; ch < 256; ++ch) {
        if (kCp437ToUnicode[ch] == cp) return ch;
    }
    return -1;
}

std::string Cp437FromUtf8(std::string_view text, char missing) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        Decoded d = DecodeUtf8(text);
        if (d.used == 0) {
            out += missing;
            text.remove_prefix(1);
            continue;
        }
        int ch = Cp437FromUnicode(d.cp);
        out += ch < 0 ? missing : static_cast<char>(ch);
        text.remove_prefix(d.used);
    }
    return out;
}

}  // namespace zentrix
