// Random bytes as a terminal might deliver them, for floods and fuzzing from outside.
#pragma once

#include <random>
#include <string>

namespace zentrix::testing {

// All byte values, escape sequences begun and left unfinished, broken UTF-8. Left out are
// what would legitimately end or block the run: a lone Escape (OFF) and "?" (the About
// text). Every ESC comes with a "[" behind it, so sent in one piece the program never sees
// it alone.
inline std::string RandomInput(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string out;
    out.reserve(size + 1);
    while (out.size() < size) {
        char c = static_cast<char>(byte(random));
        if (c == '?') continue;
        out += c;
        if (c == '\x1b') out += '[';
    }
    return out;
}

// Whatever sequence a flood left open is finished, and every mouse button is let go: a
// button held down would, rightly, hold back every command.
inline constexpr char kFloodEnd[] = "~~~\x1b[<0;1;1m\x1b[<1;1;1m\x1b[<2;1;1m";

}  // namespace zentrix::testing
