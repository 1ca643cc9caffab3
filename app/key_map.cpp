/*
 * Maps the key text reported by the console to a button, by a linear scan over a fixed table of 37
 * bindings. A key matches only when its whole text equals an entry, and the first match wins.
 * Several keys share one button: Enter and "=", "." and ",", and Ctrl+C and Ctrl+Insert.
 * Multi-byte entries stand for the special keys their comments name.
 */
#include "app/key_map.h"

#include <array>

namespace zentrix {
namespace {

struct KeyBinding {
    std::string_view key;
    ButtonId id;
};

using enum ButtonId;

// Case matters: "m" adds to the memory, "M" subtracts.
constexpr std::array<KeyBinding, 37> KeyMap{{
    {"1", kDigit1},
    {"2", kDigit2},
    {"3", kDigit3},
    {"4", kDigit4},
    {"5", kDigit5},
    {"6", kDigit6},
    {"7", kDigit7},
    {"8", kDigit8},
    {"9", kDigit9},
    {"0", kDigit0},
    {"\r", kEquals},
    {"=", kEquals},
    {"*", kMultiply},
    {"+", kAdd},
    {"-", kSubtract},
    {".", kPoint},
    {",", kPoint},
    {"\x1b", kOff},
    {"\b", kClear},
    {"\xff\x53", kAllClear},  // Delete
    {"!", kFactorial},
    {"s", kSound},
    {"?", kAbout},
    {"%", kPercent},
    {"/", kDivide},
    {"\\", kChangeSign},
    {"m", kMemoryAdd},
    {"M", kMemorySubtract},
    {"r", kMemoryRecall},
    {"c", kMemoryClear},
    {"^", kPower},
    {":", kModulo},
    {"[", kSquare},
    {"]", kSquareRoot},
    {"\xff\x3b", PanelToggleId},  // F1
    {"\x03", kCopyValue},         // Ctrl+C
    {"\xff\x92", kCopyValue},     // Ctrl+Insert
}};

}  // namespace

ButtonId LookupKey(std::string_view key) {
    // When no key is waiting the text is empty, and kNone is returned without scanning.
    if (key.empty()) return kNone;
    for (const KeyBinding& binding : KeyMap) {
        if (binding.key == key) return binding.id;
    }
    return kNone;
}

}  // namespace zentrix
