#include "app/clipboard.h"

#include <optional>

#include "app/shell_state.h"
#include "core/calculator.h"
#include "core/engine/number_reader.h"
#include "core/state/flags.h"
#include "ui/display.h"

namespace zentrix {
namespace {

// Lower and far shorter than the error tone: a refusal, not an error.
constexpr unsigned kRefusalHz = 200;
constexpr unsigned kRefusalMs = 120;

// Long enough to be seen, short enough not to be in the way of the next key.
constexpr int kCopyMarkMs = 150;

}  // namespace

void EnterPaste(const Paste& paste) {
    std::optional<std::string> number;
    if (paste.whole) number = ReadPastedNumber(paste.text, DecimalSeparator, ThousandsSeparator);
    if (!number) {
        if (SoundOn) PlayTone(kRefusalHz, kRefusalMs);
        return;
    }
    EnterNumber(*number);
    CursorRedraw = true;  // the pointer may stand on the display line
}

void CopyShownValue() {
    CopyToClipboard(ClipboardText(ShownNumber(), DecimalSeparator));
    MarkDisplayLine(true);
    Sleep(kCopyMarkMs);
    MarkDisplayLine(false);
}

std::string ClipboardText(std::string_view number, std::string_view decimalSeparator) {
    if (number.find_first_of("0123456789") == std::string_view::npos) return "0";
    if (number.ends_with('.')) number.remove_suffix(1);
    const std::string_view point = decimalSeparator.empty() ? "." : decimalSeparator;
    std::string text;
    for (char c : number) {
        if (c == '.') {
            text += point;
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace zentrix
