// The numbering of the keypad buttons, shared by the key map, the hit map, the keypad
// drawing, the calculator's commands and the shell.
#pragma once

namespace zentrix {

// Buttons in the keypad's reading order: row by row, the main block before the memory
// block of the same row.
enum class ButtonId : int {
    kNone = 0,
    kSquareRoot = 1,
    kPercent,
    kDivide,
    kMultiply,
    kSubtract,
    kSquare,
    kDigit7,
    kDigit8,
    kDigit9,
    kAdd,
    kPower,
    kDigit4,
    kDigit5,
    kDigit6,
    kFactorial,
    kDigit1,
    kDigit2,
    kDigit3,
    kEquals,
    kModulo,
    kDigit0,
    kPoint,
    kMemoryAdd,
    kOff,
    kMemorySubtract,
    kAllClear,
    kMemoryRecall,
    kClear,
    kMemoryClear,
    kSound,
    kChangeSign,
    kAbout,
    // Ctrl+C and Ctrl+Insert copy the value on the display, and F1 selects the shortcut
    // panel. Neither has a button: they travel through the shell as these pseudo-ids, which
    // no keypad cell carries.
    kCopyValue = 126,
    kPanelToggle = 127,
};

// The buttons are numbered 1 to kButtonCount.
inline constexpr int kButtonCount = 32;
static_assert(static_cast<int>(ButtonId::kAbout) == kButtonCount);

// The panel toggle by the name the rest of the program knows it by.
inline constexpr ButtonId PanelToggleId = ButtonId::kPanelToggle;

// The button's number, 1 to kButtonCount (0 for none, 127 for the panel toggle).
constexpr int ButtonNumber(ButtonId id) {
    return static_cast<int>(id);
}

// Whether `id` names one of the keypad's buttons.
constexpr bool IsKeypadButton(ButtonId id) {
    return ButtonNumber(id) >= 1 && ButtonNumber(id) <= kButtonCount;
}

}  // namespace zentrix
