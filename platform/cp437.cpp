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

// The upper halves (0x80-0xBF) of KOI8-R and KOI8-U: box drawing, blocks and signs, then
// Cyrillic letters that code page 437 lacks anyway.
// clang-format off
constexpr std::array<char32_t, 64> kKoi8RUpper = {
    U'\u2500', U'\u2502', U'\u250C', U'\u2510', U'\u2514', U'\u2518', U'\u251C', U'\u2524',
    U'\u252C', U'\u2534', U'\u253C', U'\u2580', U'\u2584', U'\u2588', U'\u258C', U'\u2590',
    U'\u2591', U'\u2592', U'\u2593', U'\u2320', U'\u25A0', U'\u2219', U'\u221A', U'\u2248',
    U'\u2264', U'\u2265', U'\u00A0', U'\u2321', U'\u00B0', U'\u00B2', U'\u00B7', U'\u00F7',
    U'\u2550', U'\u2551', U'\u2552', U'\u0451', U'\u2553', U'\u2554', U'\u2555', U'\u2556',
    U'\u2557', U'\u2558', U'\u2559', U'\u255A', U'\u255B', U'\u255C', U'\u255D', U'\u255E',
    U'\u255F', U'\u2560', U'\u2561', U'\u0401', U'\u2562', U'\u2563', U'\u2564', U'\u2565',
    U'\u2566', U'\u2567', U'\u2568', U'\u2569', U'\u256A', U'\u256B', U'\u256C', U'\u00A9',
};
// clang-format on
// Where KOI8-U puts Ukrainian letters in place of KOI8-R's box drawing.
constexpr std::uint8_t kKoi8UOwn[] = {0xA4, 0xA6, 0xA7, 0xAD, 0xB4, 0xB6, 0xB7, 0xBD};
// Where ISO-8859-15 differs from ISO-8859-1.
constexpr char32_t kLatin9Replaced[] = {0xA4, 0xA6, 0xA8, 0xB4, 0xB8, 0xBC, 0xBD, 0xBE};

template <typename T, std::size_t N>
constexpr bool Among(const T (&list)[N], T value) {
    for (T item : list) {
        if (item == value) return true;
    }
    return false;
}

// The byte of `cp` in `charset`, or 0 when the set has no such character.
constexpr std::uint8_t ByteIn(ByteCharset charset, char32_t cp) {
    switch (charset) {
        case ByteCharset::kLatin9:
            if (Among(kLatin9Replaced, cp)) return 0;
            [[fallthrough]];
        case ByteCharset::kLatin1:
            return cp > 0xA0 && cp <= 0xFF ? static_cast<std::uint8_t>(cp) : 0;
        case ByteCharset::kKoi8R:
        case ByteCharset::kKoi8U:
            for (int i = 0; i < 64; ++i) {
                auto byte = static_cast<std::uint8_t>(0x80 + i);
                if (charset == ByteCharset::kKoi8U && Among(kKoi8UOwn, byte)) continue;
                if (kKoi8RUpper[i] == cp && cp != U'\u00A0') return byte;
            }
            return 0;
        case ByteCharset::kAscii:
            break;
    }
    return 0;
}

constexpr int kByteCharsets = 5;

// For each 8-bit character set, the byte each glyph has there (0: none).
constexpr std::array<std::array<std::uint8_t, 256>, kByteCharsets> kGlyphBytes = [] {
    std::array<std::array<std::uint8_t, 256>, kByteCharsets> table{};
    for (int set = 0; set < kByteCharsets; ++set) {
        for (int ch = 0x80; ch < 256; ++ch) {
            table[set][ch] = ByteIn(static_cast<ByteCharset>(set), kCp437ToUnicode[ch]);
        }
        for (int ch = 1; ch < 0x20; ++ch) {
            table[set][ch] = ByteIn(static_cast<ByteCharset>(set), kCp437ToUnicode[ch]);
        }
    }
    return table;
}();

}  // namespace

std::string_view GlyphBytes(std::uint8_t ch, bool utf8, ByteCharset charset) {
    if (utf8) return kGlyphUtf8[ch].View();
    const std::uint8_t& own = kGlyphBytes[static_cast<int>(charset)][ch];
    if (own != 0) return {reinterpret_cast<const char*>(&own), 1};
    return kCp437ToAscii.substr(ch, 1);
}

}  // namespace zentrix
