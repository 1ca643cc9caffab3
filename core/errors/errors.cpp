#include "core/errors/errors.h"

#include <algorithm>
#include <string>

#include "core/state/colors.h"
#include "core/state/display_line.h"
#include "core/state/flags.h"
#include "platform/console.h"

namespace zentrix {
namespace {

struct ErrorText {
    std::string_view marker;
    std::string_view message;
};

// In marker order.
constexpr ErrorText kErrorTexts[] = {
    {"#001", "Number too big! Sorry."},
    {"#002", "NOT ALLOWED"},
    {"#003", "ERROR: DIV BY ZERO"},
};

constexpr unsigned kErrorToneHz = 200;
constexpr int kErrorToneMs = 500;
constexpr int kMessageHoldMs = 1500;

std::string_view MessageFor(std::string_view marker) {
    for (const ErrorText& text : kErrorTexts) {
        if (text.marker == marker) return text.message;
    }
    return marker;
}

}  // namespace

void ShowError(std::string_view marker) {
    const std::string_view message = MessageFor(marker);
    SetCursor(kDisplayRow, kDisplayFirstColumn);
    SetColor(kErrorColors);
    const auto width = static_cast<std::size_t>(kDisplayWidth);
    std::string line(width - std::min(message.size(), width), ' ');
    line += message;
    PutText(line);
    SetColor(kPlainColors);
    if (SoundOn) {
        PlayTone(kErrorToneHz, kErrorToneMs);
    } else {
        Sleep(kErrorToneMs);
    }
    Sleep(kMessageHoldMs);
    ResetRequest = true;
    // Keys typed while the message stood would otherwise act on the calculator that is
    // about to be reset.
    FlushKeyboard();
}

}  // namespace zentrix
