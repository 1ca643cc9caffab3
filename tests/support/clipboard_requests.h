// Reads back what a program asked the terminal to put on the clipboard (OSC 52).
#pragma once

#include <nettle/base64.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zentrix::testing {

// The text of every clipboard request in `output`, decoded; a request whose base64 does
// not decode gives "<bad base64>", one without its terminator "<unterminated>".
inline std::vector<std::string> ClipboardRequests(std::string_view output) {
    constexpr std::string_view kStart = "\x1b]52;c;";
    std::vector<std::string> texts;
    for (std::size_t at = output.find(kStart); at != std::string_view::npos;
         at = output.find(kStart, at + 1)) {
        const std::size_t from = at + kStart.size();
        const std::size_t end = output.find_first_of("\x1b\a", from);
        if (end == std::string_view::npos) {
            texts.emplace_back("<unterminated>");
            break;
        }
        const std::string_view encoded = output.substr(from, end - from);
        std::string decoded(BASE64_DECODE_LENGTH(encoded.size()), '\0');
        base64_decode_ctx ctx;
        base64_decode_init(&ctx);
        std::size_t length = decoded.size();
        const bool ok =
            base64_decode_update(&ctx, &length, reinterpret_cast<std::uint8_t*>(decoded.data()),
                                 encoded.size(), encoded.data()) &&
            base64_decode_final(&ctx);
        decoded.resize(length);
        texts.push_back(ok ? decoded : "<bad base64>");
    }
    return texts;
}

}  // namespace zentrix::testing
