/*
 * Decodes the one character at the front of a text from its lead byte, which sets how many
 * continuation bytes follow and gives the first payload bits. A narrowed range for the second byte
 * alone rules out overlong forms, surrogates and code points above U+10FFFF.
 */
#include "platform/utf8.h"

namespace zentrix {

Utf8Decoded DecodeUtf8(std::string_view text) {
    using Status = Utf8Decoded::Status;
    if (text.empty()) return {Status::kIncomplete, 0, 0};
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {Status::kCharacter, lead, 1};

    std::size_t continuations = 0;
    char32_t codePoint = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        codePoint = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // shorter forms exist
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        codePoint = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // shorter forms exist
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return {Status::kInvalid, 0, 1};  // a stray continuation byte or a byte UTF-8 never uses
    }
    for (std::size_t i = 1; i <= continuations; ++i) {
        // When the text runs out after i bytes that all fit, kIncomplete carries length i; for
        // example E2 82 alone gives length 2, and a caller can wait for more.
        if (i >= text.size()) return {Status::kIncomplete, 0, i};
        const auto next = static_cast<unsigned char>(text[i]);
        // For example E0 80 stops here with length 1, so the 80 is left to be read as its own
        // stray byte.
        if (next < low || next > high) return {Status::kInvalid, 0, i};
        codePoint = (codePoint << 6) | (next & 0x3F);
        // From the third byte on, any continuation byte from 80 to BF fits.
        low = 0x80;
        high = 0xBF;
    }
    return {Status::kCharacter, codePoint, continuations + 1};
}

}  // namespace zentrix
