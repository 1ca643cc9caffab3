#include "app/key_map.h"

#include <array>

namespace zentrix {
namespace {

struct KeyBinding {
    std::string_view key;
    int id;
};

// Case matters: "m" adds to the memory, "M" subtracts.
constexpr std::array<KeyBinding, 37> KeyMap{{
    {"1", 16},
    {"2", 17},
    {"3", 18},
    {"4", 12},
    {"5", 13},
    {"6", 14},
    {"7", 7},
    {"8", 8},
    {"9", 9},
    {"0", 21},
    {"\r", 19},
    {"=", 19},
    {"*", 4},
    {"+", 10},
    {"-", 5},
    {".", 22},
    {",", 22},
    {"\x1b", 24},
    {"\b", 28},
    {"\xff\x53", 26},
    {"!", 15},
    {"s", 30},
    {"?", 32},
    {"%", 2},
    {"/", 3},
    {"\\", 31},
    {"m", 23},
    {"M", 25},
    {"r", 27},
    {"c", 29},
    {"^", 11},
    {":", 20},
    {"[", 6},
    {"]", 1},
    {"\xff\x3b", PanelToggleId},
    {"\x03", CopyValueId},
    {"\xff\x92", CopyValueId},
}};

}  // namespace

int LookupKey(std::string_view key) {
    if (key.empty()) return 0;
    for (const KeyBinding& binding : KeyMap) {
        if (binding.key == key) return binding.id;
    }
    return 0;
}

}  // namespace zentrix
