#include "core/engine/number_reader.h"

#include <algorithm>
#include <array>

#include "core/engine/engine.h"

namespace zentrix {
namespace {

// Exponents saturate here: far beyond any value the engine writes, and no overflow of a long.
constexpr long kExponentCap = 1'000'000;

struct Respelling {
    std::string_view from;
    char to;
};
// What typography puts into figures on web pages and in spreadsheets, in the plain forms.
constexpr std::array<Respelling, 6> kRespellings{{
    {"\u00A0", ' '},   // no-break space
    {"\u202F", ' '},   // narrow no-break space
    {"\u2009", ' '},   // thin space
    {"\u2007", ' '},   // figure space
    {"\u2019", '\''},  // typographic apostrophe
    {"\u2212", '-'},   // minus sign
}};

std::string Respell(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto* found =
            std::find_if(kRespellings.begin(), kRespellings.end(),
                         [&](const Respelling& r) { return text.substr(at).starts_with(r.from); });
        if (found != kRespellings.end()) {
            plain += found->to;
            at += found->from.size();
        } else {
            plain += text[at++];
        }
    }
    return plain;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// A number taken apart: value = 0.<digits> * 10^pointAt, digits without leading zeros.
struct Figure {
    bool negative = false;
    std::string integerDigits;
    std::string fractionDigits;
    long exponent = 0;
};

class Scanner {
  public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool AtEnd() const { return at_ == text_.size(); }
    bool Take(std::string_view what) {
        if (what.empty() || !text_.substr(at_).starts_with(what)) return false;
        at_ += what.size();
        return true;
    }
    std::string_view Digits() {
        const std::size_t start = at_;
        while (at_ < text_.size() && IsDigit(text_[at_])) ++at_;
        return text_.substr(start, at_ - start);
    }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// Digits, grouped in threes by `group` when it is not empty: the first group has one to
// three digits and each separator is followed by exactly three.
bool ReadIntegerPart(Scanner& in, std::string_view group, std::string& digits) {
    digits = in.Digits();
    if (group.empty() || !in.Take(group)) return true;
    if (digits.empty() || digits.size() > 3) return false;
    do {
        const std::string_view next = in.Digits();
        if (next.size() != 3) return false;
        digits += next;
    } while (in.Take(group));
    return true;
}

bool ReadExponent(Scanner& in, long& exponent) {
    if (!in.Take("e") && !in.Take("E")) return true;
    const bool negative = in.Take("-");
    if (!negative) in.Take("+");
    const std::string_view digits = in.Digits();
    if (digits.empty()) return false;
    long value = 0;
    for (char d : digits) value = std::min(value * 10 + (d - '0'), kExponentCap);
    exponent = negative ? -value : value;
    return true;
}

// One reading of the unsigned figure with the given separators; nothing if it does not fit.
std::optional<Figure> ReadFigure(std::string_view body, std::string_view point,
                                 std::string_view group) {
    Scanner in(body);
    Figure figure;
    if (!ReadIntegerPart(in, group, figure.integerDigits)) return std::nullopt;
    if (in.Take(point)) figure.fractionDigits = in.Digits();
    if (figure.integerDigits.empty() && figure.fractionDigits.empty()) return std::nullopt;
    if (!ReadExponent(in, figure.exponent) || !in.AtEnd()) return std::nullopt;
    return figure;
}

// Plain positional text, bounded as the engine bounds its results.
std::string Write(const Figure& figure) {
    std::string digits = figure.integerDigits + figure.fractionDigits;
    long pointAt = static_cast<long>(figure.integerDigits.size()) + figure.exponent;
    const std::size_t leadingZeros = std::min(digits.find_first_not_of('0'), digits.size());
    digits.erase(0, leadingZeros);
    pointAt -= static_cast<long>(leadingZeros);
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.empty() || pointAt < -kMaxIntegerDigits) return "0";
    if (pointAt > kMaxIntegerDigits) return OverflowText();

    std::string text = figure.negative ? "-" : "";
    const auto length = static_cast<long>(digits.size());
    if (pointAt <= 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-pointAt), '0');
        text += digits;
    } else if (pointAt >= length) {
        text += digits;
        text.append(static_cast<std::size_t>(pointAt - length), '0');
    } else {
        text.append(digits, 0, static_cast<std::size_t>(pointAt));
        text += '.';
        text.append(digits, static_cast<std::size_t>(pointAt));
    }
    return text;
}

}  // namespace

std::optional<std::string> ReadPastedNumber(std::string_view text,
                                            std::string_view decimalSeparator,
                                            std::string_view groupSeparator) {
    const std::string plain = Respell(text);
    std::string_view body = Trim(plain);
    bool negative = false;
    if (body.starts_with('-') || body.starts_with('+')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }

    // The locale's own spelling first; then "." as the point, still with the locale's groups
    // where "." is not one of them; then a figure without groups.
    struct Reading {
        std::string_view point;
        std::string_view group;
    };
    const std::string_view group = groupSeparator == decimalSeparator ? "" : groupSeparator;
    const std::array<Reading, 3> readings{{
        {decimalSeparator, group},
        {".", group == "." ? "" : group},
        {".", ""},
    }};
    for (const Reading& reading : readings) {
        if (std::optional<Figure> figure = ReadFigure(body, reading.point, reading.group)) {
            figure->negative = negative;
            return Write(*figure);
        }
    }
    return std::nullopt;
}

}  // namespace zentrix
