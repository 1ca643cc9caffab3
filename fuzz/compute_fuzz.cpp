// Compute on any operand texts and every keyword: the result must always be a well-formed
// number text within the length bound. The first byte picks the keyword (one more than the
// twelve, for an unknown one); the rest is the first operand, a newline, and the second.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/engine/engine.h"

namespace {

constexpr std::string_view kKeywords[] = {"+", "-",   "*",  "/",    "SQR", "x!", "MOD",
                                          "^", "CMP", "ln", "INT?", "ABS", "pow"};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Optional "-", an integer part "0" or digits not starting with "0", optionally "." and digits
// whose last is not "0"; never "-0"; at most 60 significant digits; the integer part within the
// bound, the fraction no longer than the bound's zeros and 60 digits; or the overflow text.
bool IsWellFormed(std::string_view text) {
    if (text == zentrix::OverflowText()) return true;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    const std::size_t point = text.find('.');
    const std::string_view integer = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);

    if (integer.empty() || integer.size() > static_cast<std::size_t>(zentrix::kMaxIntegerDigits))
        return false;
    for (char c : integer) {
        if (!IsDigit(c)) return false;
    }
    if (integer.size() > 1 && integer[0] == '0') return false;
    if (point != std::string_view::npos) {
        if (fraction.empty() || fraction.back() == '0') return false;
        if (fraction.size() > static_cast<std::size_t>(zentrix::kMaxIntegerDigits) + 60)
            return false;
        for (char c : fraction) {
            if (!IsDigit(c)) return false;
        }
    }
    if (negative && text == "0") return false;

    // Significant digits: from the first non-zero digit to the last non-zero digit.
    std::string digits(integer);
    digits += fraction;
    const std::size_t first = digits.find_first_not_of('0');
    const std::size_t last = digits.find_last_not_of('0');
    if (first == std::string::npos) return text == "0";
    return last - first + 1 <= 60;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view keyword = kKeywords[data[0] % std::size(kKeywords)];
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t newline = rest.find('\n');
    const std::string_view first = rest.substr(0, newline);
    const std::string_view second =
        newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);

    const std::string result = zentrix::Compute(first, second, keyword);
    if (!IsWellFormed(result)) {
        std::fprintf(stderr, "Compute(\"%.*s\", \"%.*s\", \"%.*s\") gave a malformed \"%.200s\"\n",
                     static_cast<int>(first.size()), first.data(), static_cast<int>(second.size()),
                     second.data(), static_cast<int>(keyword.size()), keyword.data(),
                     result.c_str());
        std::abort();
    }
    return 0;
}
