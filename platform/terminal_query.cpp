#include "platform/terminal_query.h"

#include <cctype>

namespace zentrix {
namespace {

constexpr std::string_view kStatusIntroducer = "\x1bP1$r";  // DCS 1 $ r: a valid request
constexpr std::string_view kPaletteReply = "\x1b]4;255;";
constexpr std::string_view kDeviceAttributes = "\x1b[?";

// The body of the status string that answers the request, up to its terminator.
std::string_view StatusReply(std::string_view input) {
    std::size_t start = input.find(kStatusIntroducer);
    if (start == std::string_view::npos) return {};
    std::string_view body = input.substr(start + kStatusIntroducer.size());
    std::size_t end = body.find('\x1b');
    return end == std::string_view::npos ? std::string_view{} : body.substr(0, end);
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// A device attributes reply, ESC [ ? digits and semicolons c.
bool HasDeviceAttributes(std::string_view input) {
    for (std::size_t at = input.find(kDeviceAttributes); at != std::string_view::npos;
         at = input.find(kDeviceAttributes, at + 1)) {
        std::size_t i = at + kDeviceAttributes.size();
        while (i < input.size() &&
               (std::isdigit(static_cast<unsigned char>(input[i])) || input[i] == ';')) {
            ++i;
        }
        if (i < input.size() && input[i] == 'c') return true;
    }
    return false;
}

}  // namespace

ColorReplies ParseColorReplies(std::string_view input) {
    ColorReplies replies;
    std::string_view status = StatusReply(input);
    // Terminals spell the colour with colons or semicolons, some with an empty colour space.
    for (std::string_view direct : {"48:2:1:2:3", "48:2::1:2:3", "48;2;1;2;3"}) {
        if (Contains(status, direct)) replies.directColor = true;
    }
    // A terminal that took the colour but keeps a palette names the entry it chose.
    if (Contains(status, "48:5:") || Contains(status, "48;5;")) replies.palette256 = true;
    if (Contains(input, kPaletteReply)) replies.palette256 = true;
    replies.complete = HasDeviceAttributes(input);
    return replies;
}

ColorMode ColorModeFromReplies(const ColorReplies& replies) {
    if (replies.directColor) return ColorMode::kTrueColor;
    if (replies.palette256) return ColorMode::kPalette256;
    return ColorMode::kAnsi16;
}

ColorMode AskTerminalColors(Backend& backend, std::string& input) {
    backend.Write(kColorQuery);
    double deadline = backend.Now() + kColorQueryTimeoutMs / 1000.0;
    char buffer[512];
    for (;;) {
        for (std::size_t n; (n = backend.Read(buffer, sizeof buffer)) > 0;) input.append(buffer, n);
        if (ParseColorReplies(input).complete) break;
        double left = deadline - backend.Now();
        if (left <= 0) break;
        backend.WaitForInput(left * 1000.0);
    }
    return ColorModeFromReplies(ParseColorReplies(input));
}

}  // namespace zentrix
