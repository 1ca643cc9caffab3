#include "tests/support/cp437_text.h"

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace zentrix::testing {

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
        const Utf8Decoded d = DecodeUtf8(text);
        if (d.status != Utf8Decoded::Status::kCharacter) {
            out += missing;
            text.remove_prefix(1);
            continue;
        }
        const int ch = Cp437FromUnicode(d.codePoint);
        out += ch < 0 ? missing : static_cast<char>(ch);
        text.remove_prefix(d.length);
    }
    return out;
}

}  // namespace zentrix::testing
