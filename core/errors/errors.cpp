#include "core/errors/errors.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "core/state/colors.h"
#include "core/state/display_line.h"
#include "core/state/flags.h"
#include "platform/console.h"

namespace zentrix {
namespace {

// Indexed by code - 1.
constexpr std::string_view kErrorMessages[] = {
    "Number too big! Sorry.",  // #001 kNumberTooBig
    "NOT ALLOWED",             // #002 kNotAllowed
    "ERROR: DIV BY ZERO",      // #003 kDivisionByZero
};
static_assert(std::size(kErrorMessages) == static_cast<int>(ErrorCode::kDivisionByZero));

constexpr unsigned kErrorToneHz = 200;
constexpr int kErrorToneMs = 500;
constexpr int kMessageHoldMs = 1500;

std::string_view ErrorMessage(ErrorCode code) {
    return kErrorMessages[static_cast<int>(code) - 1];
}

}  // namespace

void ShowError(ErrorCode code) {
    const std::string_view message = ErrorMessage(code);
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
