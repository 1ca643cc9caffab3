#include "core/engine/engine.h"

#include <gmp.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/table.h"

namespace zentrix {
namespace {

using testing::ForEachRow;
using testing::Quoted;

struct ComputeCase {
    std::string first;
    std::string second;
    std::string operation;
    std::string expected;
};

std::string Repeat(char c, std::size_t count) {
    return std::string(count, c);
}

void PrintTo(const ComputeCase& c, std::ostream* os) {
    *os << "Compute(" << Quoted(c.first) << ", " << Quoted(c.second) << ", " << Quoted(c.operation)
        << ")";
}

void ExpectTable(const std::vector<ComputeCase>& cases) {
    ForEachRow(cases, [](const ComputeCase& c) {
        EXPECT_EQ(Compute(c.first, c.second, c.operation), c.expected);
    });
}

// One case of tests/core/engine/golden/compute.golden.
struct GoldenCase {
    int line;
    ComputeCase compute;
};
void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << "compute.golden:" << c.line << ": Compute(" << Quoted(c.compute.first) << ", "
        << Quoted(c.compute.second) << ", " << Quoted(c.compute.operation) << ")";
}

// A field of the file: "" stands for the empty text.
std::string Field(const std::string& word) {
    return word == "\"\"" ? std::string() : word;
}

// Reads every case of the file, failing the test on a line it cannot read.
std::vector<GoldenCase> ReadGoldenCases() {
    const std::string path = ZENTRIX_SOURCE_DIR "/tests/core/engine/golden/compute.golden";
    std::ifstream file(path);
    EXPECT_TRUE(file.is_open()) << "cannot read " << path;
    std::vector<GoldenCase> cases;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        line.erase(std::min(line.find('#'), line.size()));
        std::istringstream words(line);
        std::string first, operation, second, equals, expected, extra;
        if (!(words >> first)) continue;  // blank or comment only
        if (!(words >> operation >> second >> equals >> expected) || equals != "=" ||
            (words >> extra)) {
            ADD_FAILURE() << path << ":" << number << ": not \"first operation second = expected\"";
            continue;
        }
        cases.push_back({number, {Field(first), Field(second), Field(operation), Field(expected)}});
    }
    return cases;
}

TEST(ComputeTest, GoldenCases) {
    const std::vector<GoldenCase> cases = ReadGoldenCases();
    EXPECT_GE(cases.size(), 90u) << "the file lost its cases";
    ForEachRow(cases, [](const GoldenCase& c) {
        EXPECT_EQ(Compute(c.compute.first, c.compute.second, c.compute.operation),
                  c.compute.expected);
    });
}

// What a text file cannot hold: a terminator inside the operand ends it.
TEST(ComputeTest, OperandEndsAtATerminator) {
    EXPECT_EQ(Compute(std::string("\0"
                                  "5",
                                  2),
                      "1", "+"),
              "1");
}

TEST(ComputeBoundTest, OverflowTextIsOneAndTheBoundInZeros) {
    const std::string overflow = OverflowText();
    ASSERT_EQ(overflow.size(), static_cast<std::size_t>(kMaxIntegerDigits) + 1);
    EXPECT_EQ(overflow, "1" + Repeat('0', kMaxIntegerDigits));
    // Read back, it is still too big, and stays the same text.
    EXPECT_EQ(Compute(overflow, "0", "+"), overflow);
    EXPECT_EQ(Compute(overflow, "1", "*"), overflow);
    EXPECT_EQ(Compute(overflow, overflow, "*"), overflow);
    EXPECT_EQ(Compute(overflow, "2", "/"), "5" + Repeat('0', kMaxIntegerDigits - 1));
    EXPECT_EQ(Compute(overflow, "0", "CMP"), "1");
}

TEST(ComputeBoundTest, ResultsInsideTheBoundAreWrittenInFull) {
    const std::string limit = std::to_string(kMaxIntegerDigits);
    const std::string below_limit = std::to_string(kMaxIntegerDigits - 1);
    ExpectTable({
        {"10", below_limit, "^", "1" + Repeat('0', kMaxIntegerDigits - 1)},
        {"-10", below_limit, "^", "-1" + Repeat('0', kMaxIntegerDigits - 1)},
        {"10", "-" + limit, "^", "0." + Repeat('0', kMaxIntegerDigits - 1) + "1"},
        {"-10", "-" + limit, "^", "0." + Repeat('0', kMaxIntegerDigits - 1) + "1"},
        {"-10", "-" + below_limit, "^", "-0." + Repeat('0', kMaxIntegerDigits - 2) + "1"},
        {"0." + Repeat('0', kMaxIntegerDigits - 1) + "1", "1", "*",
         "0." + Repeat('0', kMaxIntegerDigits - 1) + "1"},
    });
    // 1463! has 3998 digits: its first 60 and then zeros.
    const std::string factorial = Compute("1463", "0", "x!");
    EXPECT_EQ(factorial.size(), 3998u);
    EXPECT_EQ(factorial.find_first_not_of('0', 60), std::string::npos);
}

TEST(ComputeBoundTest, ResultsBeyondTheBoundAreOverflowOrZero) {
    const std::string overflow = OverflowText();
    const std::string limit = std::to_string(kMaxIntegerDigits);
    const std::string beyond_limit = std::to_string(kMaxIntegerDigits + 1);
    ExpectTable({
        {"10", limit, "^", overflow},
        {"-10", limit, "^", overflow},
        {"-10", beyond_limit, "^", overflow},  // negative values too: the text has no sign
        {"10", "5000", "^", overflow},
        {"-2", "10000000000", "^", overflow},  // past MPFR's exponent range: infinity
        {"-2", "10000000001", "^", overflow},
        {"1464", "0", "x!", overflow},  // 4001 digits
        {"1501", "0", "x!", overflow},
        {"4000000000", "0", "x!", overflow},
        {"1e30", "0", "x!", overflow},
        {"10", "-" + beyond_limit, "^", "0"},
        {"0.5", "100000", "^", "0"},
        {"-0.5", "100001", "^", "0"},
        {"2", "-10000000000", "^", "0"},  // past MPFR's exponent range: zero
    });
}

// Values that are not finite never show as words.
TEST(ComputeBoundTest, NonFiniteResultsAreWrittenAsOverflow) {
    const std::string overflow = OverflowText();
    ExpectTable({
        {"1", "0", "/", overflow},
        {"-1", "0", "/", overflow},
        {"0", "0", "/", overflow},
        {"-1", "0", "SQR", overflow},
        {"0", "0", "ln", overflow},
        {"-1", "0", "ln", overflow},
        {"5", "0", "MOD", overflow},
        {"0", "-1", "^", overflow},
        {"inf", "1", "+", overflow},
        {"nan", "1", "+", overflow},
        {"1e999999999999", "1", "*", overflow},
    });
}

// x squared again and again, as the x^2 key does: the text never grows past the bound.
TEST(ComputeBoundTest, RepeatedSquaringOfASmallNumberEndsAtZero) {
    std::string value = "0.0000001";
    std::string last_written;
    int steps = 0;
    while (value != "0") {
        ASSERT_LT(steps, 20) << "still not zero: " << value.size() << " characters";
        ASSERT_LE(value.size(), static_cast<std::size_t>(kMaxIntegerDigits) + 2);
        last_written = value;
        value = Compute(value, value, "*");
        ++steps;
    }
    // 10^-7 squared nine times is 10^-3584, still inside the bound; once more is 10^-7168.
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(last_written, "0." + Repeat('0', 3583) + "1");
}

TEST(ComputeBoundTest, RepeatedSquaringOfALargeNumberEndsAtOverflow) {
    std::string value = "12345.678";
    int steps = 0;
    while (value != OverflowText()) {
        ASSERT_LT(steps, 20) << "still not overflow: " << value.size() << " characters";
        ASSERT_LE(value.size(), static_cast<std::size_t>(kMaxIntegerDigits));
        value = Compute(value, value, "*");
        ++steps;
    }
    EXPECT_EQ(steps, 10);  // 1.2 * 10^4 to the power 2^10 has about 4189 digits
}

// ---- Differential check of + - * against exact decimal arithmetic on GMP integers ----

constexpr int kFractionDigits = 13;  // operands have up to 12 integer and 13 fraction digits
constexpr int kIntegerDigits = 12;

// A decimal text scaled to an integer: value = scaled / 10^kFractionDigits.
void ReadScaled(mpz_t scaled, const std::string& text) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string body = text.substr(negative ? 1 : 0);
    const std::size_t point = body.find('.');
    std::string integer = body.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : body.substr(point + 1);
    fraction.resize(kFractionDigits, '0');
    const std::string digits = integer + fraction;
    mpz_set_str(scaled, digits.c_str(), 10);
    if (negative) mpz_neg(scaled, scaled);
}

// Long-hand writing of scaled / 10^scale: sign, integer part, fraction without trailing zeros.
std::string WriteScaled(const mpz_t scaled, int scale) {
    if (mpz_sgn(scaled) == 0) return "0";
    std::vector<char> buffer(mpz_sizeinbase(scaled, 10) + 2);
    mpz_get_str(buffer.data(), 10, scaled);
    std::string digits = buffer.data();
    const bool negative = digits[0] == '-';
    if (negative) digits.erase(0, 1);
    if (digits.size() <= static_cast<std::size_t>(scale)) {
        digits.insert(0, scale + 1 - digits.size(), '0');
    }
    std::string integer = digits.substr(0, digits.size() - scale);
    std::string fraction = digits.substr(digits.size() - scale);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string text = negative ? "-" : "";
    text += integer;
    if (!fraction.empty()) text += "." + fraction;
    return text;
}

// Typed-looking texts: optional sign, integer digits (maybe none), maybe a point with fraction
// digits that may end in zeros, maybe a bare trailing point.
std::string RandomOperand(std::mt19937& random) {
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::string text;
    if (pick(0, 1)) text += '-';
    const int integer_digits = pick(0, kIntegerDigits);
    for (int i = 0; i < integer_digits; ++i) text += static_cast<char>('0' + pick(0, 9));
    if (integer_digits == 0) text += '0';
    const int fraction_digits = pick(-1, kFractionDigits);  // -1: no point at all
    if (fraction_digits >= 0) text += '.';
    for (int i = 0; i < fraction_digits; ++i) text += static_cast<char>('0' + pick(0, 9));
    return text;
}

TEST(ComputeDifferentialTest, AddSubtractMultiplyMatchExactDecimalArithmetic) {
    std::mt19937 random(20240611);
    mpz_t a, b, exact, magnitude, largest;
    mpz_inits(a, b, exact, magnitude, largest, nullptr);
    int compared = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string first = RandomOperand(random);
        const std::string second = RandomOperand(random);
        ReadScaled(a, first);
        ReadScaled(b, second);
        static const char* const kOperations[] = {"+", "-", "*"};
        for (const char* operation : kOperations) {
            int scale = kFractionDigits;
            if (operation[0] == '+') mpz_add(exact, a, b);
            if (operation[0] == '-') mpz_sub(exact, a, b);
            if (operation[0] == '*') {
                mpz_mul(exact, a, b);
                scale = 2 * kFractionDigits;
            }
            // Both operands are read into binary with a relative error near 10^-77. Where a sum
            // cancels almost all of its digits that error would show within 60 digits, so
            // such rare pairs are not comparable with exact arithmetic.
            mpz_abs(magnitude, exact);
            mpz_mul_ui(magnitude, magnitude, 1000000000000000UL);
            if (mpz_cmpabs(a, b) > 0)
                mpz_abs(largest, a);
            else
                mpz_abs(largest, b);
            if (operation[0] != '*' && mpz_sgn(exact) != 0 && mpz_cmp(magnitude, largest) < 0) {
                continue;
            }
            ASSERT_EQ(Compute(first, second, operation), WriteScaled(exact, scale))
                << "Compute(\"" << first << "\", \"" << second << "\", \"" << operation << "\")";
            ++compared;
        }
    }
    mpz_clears(a, b, exact, magnitude, largest, nullptr);
    EXPECT_GT(compared, 8900);  // the cancellation guard must not skip the check wholesale
}

// ---- Differential check of + - * / SQR ^ against MPFR called directly ----

// A value as 0.d1d2...d60 * 10^exponent with exactly 60 digits, the form in which mpfr_get_str
// gives its rounded digits. `valid` is false for a text that is not plain decimal notation.
struct Significand {
    bool valid = true;
    bool negative = false;
    std::string digits;  // 60 digits, the first not 0; empty for zero
    long exponent = 0;
    friend bool operator==(const Significand&, const Significand&) = default;
};
void PrintTo(const Significand& s, std::ostream* os) {
    if (!s.valid) {
        *os << "(not plain notation)";
    } else if (s.digits.empty()) {
        *os << "0";
    } else {
        *os << (s.negative ? "-" : "") << "0." << s.digits << "e" << s.exponent;
    }
}

// Compute's plain notation read independently of the engine's writer.
Significand FromText(std::string_view text) {
    Significand s;
    if (text.starts_with('-')) {
        s.negative = true;
        text.remove_prefix(1);
    }
    const std::size_t point = std::min(text.find('.'), text.size());
    std::string all(text.substr(0, point));
    if (point < text.size()) all += text.substr(point + 1);
    if (all.empty() || all.find_first_not_of("0123456789") != std::string::npos) {
        s.valid = false;
        return s;
    }
    const std::size_t leading = std::min(all.find_first_not_of('0'), all.size());
    if (leading == all.size()) {
        s.negative = false;
        return s;
    }
    s.exponent = static_cast<long>(point) - static_cast<long>(leading);
    s.digits = all.substr(leading);
    s.digits.erase(s.digits.find_last_not_of('0') + 1);
    if (s.digits.size() > 60) s.valid = false;
    s.digits.resize(60, '0');
    return s;
}

// The reference: MPFR's own 60 rounded digits of the exact result of the 256-bit operation.
Significand FromMpfr(mpfr_srcptr r) {
    Significand s;
    if (mpfr_zero_p(r)) return s;
    mpfr_exp_t exponent = 0;
    char* digits = mpfr_get_str(nullptr, &exponent, 10, 60, r, MPFR_RNDN);
    s.negative = digits[0] == '-';
    s.digits = digits + (s.negative ? 1 : 0);
    s.exponent = exponent;
    mpfr_free_str(digits);
    return s;
}

struct DifferentialCase {
    std::string first, second, operation;
};
void PrintTo(const DifferentialCase& c, std::ostream* os) {
    *os << "Compute(" << Quoted(c.first) << ", " << Quoted(c.second) << ", " << Quoted(c.operation)
        << ")";
}

// Exponents for "^": small integers (any base), and short fractions of either sign.
std::string RandomExponent(std::mt19937& random) {
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::string text = std::to_string(pick(-40, 40));
    if (pick(0, 1)) text += "." + std::to_string(pick(1, 999));
    return text;
}

TEST(ComputeDifferentialTest, MatchesMpfrCalledDirectly) {
    std::mt19937 random(20261212);
    std::vector<DifferentialCase> cases;
    for (int i = 0; i < 1500; ++i) {
        const std::string first = RandomOperand(random);
        const std::string second = RandomOperand(random);
        for (const char* operation : {"+", "-", "*", "/"})
            cases.push_back({first, second, operation});
        cases.push_back({first, "0", "SQR"});
        cases.push_back({first, RandomExponent(random), "^"});
    }
    // Where the result is no number, and where the operands are exact small values.
    for (const char* zero : {"0", "-0", "0.000"}) cases.push_back({"5", zero, "/"});
    cases.push_back({"0", "-3", "^"});
    cases.push_back({"-8", "0.5", "^"});
    cases.push_back({"-2", "0", "SQR"});

    mpfr_t a, b, r;
    mpfr_inits2(256, a, b, r, static_cast<mpfr_ptr>(nullptr));
    int finite = 0;
    ForEachRow(cases, [&](const DifferentialCase& c) {
        mpfr_set_str(a, c.first.c_str(), 10, MPFR_RNDN);
        mpfr_set_str(b, c.second.c_str(), 10, MPFR_RNDN);
        if (c.operation == "+") mpfr_add(r, a, b, MPFR_RNDN);
        if (c.operation == "-") mpfr_sub(r, a, b, MPFR_RNDN);
        if (c.operation == "*") mpfr_mul(r, a, b, MPFR_RNDN);
        if (c.operation == "/") mpfr_div(r, a, b, MPFR_RNDN);
        if (c.operation == "SQR") mpfr_sqrt(r, a, MPFR_RNDN);
        if (c.operation == "^") mpfr_pow(r, a, b, MPFR_RNDN);
        const std::string text = Compute(c.first, c.second, c.operation);
        if (!mpfr_number_p(r)) {
            EXPECT_EQ(text, OverflowText());
            return;
        }
        ASSERT_TRUE(mpfr_zero_p(r) || std::abs(mpfr_get_exp(r)) < 3 * kMaxIntegerDigits)
            << "operands chosen too wide";
        EXPECT_EQ(FromText(text), FromMpfr(r)) << "Compute gave " << text;
        ++finite;
    });
    mpfr_clears(a, b, r, static_cast<mpfr_ptr>(nullptr));
    EXPECT_GT(finite, 7500);  // most cases are numbers: negative roots and powers are not
}

}  // namespace
}  // namespace zentrix
