// UTF-8, the one way the program reads and writes it: characters are encoded for the
// terminal, and decoded strictly wherever text arrives (terminal input, locale strings).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zentrix {

// One character in UTF-8: 1 to 4 bytes.
struct Utf8Char {
    std::array<char, 4> bytes{};
    std::uint8_t size = 0;
    constexpr std::string_view View() const { return {bytes.data(), size}; }
};

constexpr Utf8Char EncodeUtf8(char32_t cp) {
    Utf8Char u;
    auto put = [&u](unsigned value) { u.bytes[u.size++] = static_cast<char>(value & 0xFF); };
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0 | (cp >> 6));
        put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        put(0xE0 | (cp >> 12));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else {
        put(0xF0 | ((cp >> 18) & 0x07));
        put(0x80 | ((cp >> 12) & 0x3F));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    }
    return u;
}

// What the front of a text holds, read as UTF-8.
struct Utf8Decoded {
    enum class Status {
        kCharacter,   // a well-formed character of `length` bytes
        kIncomplete,  // the text ends inside a character; all `length` bytes so far fit
        kInvalid,     // the first `length` bytes (at least one) begin no well-formed character
    };
    Status status = Status::kIncomplete;
    char32_t codePoint = 0;  // kCharacter only
    std::size_t length = 0;
};

// Decodes the character at the front of `text`. Only the well-formed forms count: no overlong
// encodings, no surrogates, nothing above U+10FFFF. For kInvalid, `length` stops before the
// first byte that cannot belong to the character, so that byte can start the next one.
Utf8Decoded DecodeUtf8(std::string_view text);

}  // namespace zentrix
