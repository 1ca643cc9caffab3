#include "ui/display.h"

#include <string>

#include "core/engine/engine.h"
#include "core/errors/errors.h"
#include "core/state/colors.h"
#include "core/state/display_line.h"
#include "platform/console.h"

namespace zentrix {

std::string DecimalSeparator;
std::string ThousandsSeparator;

void ResetSeparators() {
    DecimalSeparator = ".";
    ThousandsSeparator = "'";
}

namespace {

// The start values hold from the beginning, not only after the first reset.
[[maybe_unused]] const bool kStarted = (ResetSeparators(), true);

constexpr auto kWidth = static_cast<std::size_t>(kDisplayWidth);

std::string shownNumber = "0";

// The integer digits in groups of three from the right, a separator before each full
// group but never in front.
std::string GroupDigits(std::string_view digits) {
    std::size_t lead = digits.size() % 3;
    if (lead == 0 && !digits.empty()) lead = 3;
    std::string grouped(digits.substr(0, lead));
    for (std::size_t at = lead; at < digits.size(); at += 3) {
        grouped += ThousandsSeparator;
        grouped += digits.substr(at, 3);
    }
    return grouped;
}

// The width of the grouped integer part, known before it is built: the engine's text
// for an overflow has thousands of digits.
std::size_t GroupedWidth(std::size_t digitCount) {
    const std::size_t separators = digitCount > 3 ? (digitCount - 1) / 3 : 0;
    return digitCount + separators * ThousandsSeparator.size();
}

void WriteDisplayLine(std::string_view text, bool marked = false) {
    SetColor(marked ? kMarkedDisplayColors : kDisplayColors);
    SetCursor(kDisplayRow, kDisplayFirstColumn);
    PutText(std::string(kWidth - text.size(), ' '));
    PutText(text);
    SetColor(kPlainColors);
}

}  // namespace

void ShowNumber(std::string_view value) {
    // Only a value the engine calls negative loses its "-" to the sign; "-0" and a lone
    // "-" are shown as typed.
    const std::string_view sign = Compute(value, "0", "CMP") == "-1" ? "-" : "";
    const std::size_t point = value.find('.');
    const std::string_view unsignedValue = value.substr(sign.size());
    const std::string_view integerPart = point == std::string_view::npos
                                             ? unsignedValue
                                             : unsignedValue.substr(0, point - sign.size());

    if (sign.size() + GroupedWidth(integerPart.size()) > kWidth)
        return ShowError(ErrorCode::kNumberTooBig);

    std::string text(sign);
    text += GroupDigits(integerPart);
    if (point != std::string_view::npos) {
        text += DecimalSeparator;
        // Fraction digits beyond the display are dropped, never rounded.
        text += value.substr(point + 1, kWidth);
    }
    if (text.size() > kWidth) text.resize(kWidth);
    WriteDisplayLine(text);
    shownNumber = value;
}

const std::string& ShownNumber() {
    return shownNumber;
}

void MarkDisplayLine(bool marked) {
    std::string cells;
    for (int col = kDisplayFirstColumn; col <= kDisplayLastColumn; ++col) {
        cells += static_cast<char>(ReadCell(kDisplayRow, col, 0));
    }
    WriteDisplayLine(cells, marked);
}

}  // namespace zentrix
