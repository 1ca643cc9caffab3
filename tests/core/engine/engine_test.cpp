#include "core/engine/engine.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace zentrix {
namespace {

struct ComputeCase {
    std::string first;
    std::string second;
    std::string operation;
    std::string expected;
};

std::string Repeat(char c, std::size_t count) {
    return std::string(count, c);
}

void ExpectTable(const std::vector<ComputeCase>& cases) {
    for (const ComputeCase& c : cases) {
        EXPECT_EQ(Compute(c.first, c.second, c.operation), c.expected)
            << "Compute(\"" << c.first << "\", \"" << c.second << "\", \"" << c.operation << "\")";
    }
}

TEST(ComputeTest, ArithmeticIsWrittenInPlainNotation) {
    ExpectTable({
        {"2", "3", "+", "5"},
        {"0.1", "0.2", "+", "0.3"},
        {"1", "1.05", "-", "-0.05"},
        {"-1234", "-0.5", "+", "-1234.5"},
        {"6", "7", "*", "42"},
        {"10", "4", "/", "2.5"},
        {"1", "3", "/", "0." + Repeat('3', 60)},
        {"2", "3", "/", "0." + Repeat('6', 59) + "7"},
        {"-2", "3", "/", "-0." + Repeat('6', 59) + "7"},
        {"1", "100000", "/", "0.00001"},
        {"1", "7", "/", "0.142857142857142857142857142857142857142857142857142857142857"},
        {"200", "100", "/", "2"},
        {"123456789012", "1000", "*", "123456789012000"},
        {"2", "0", "SQR", "1.41421356237309504880168872420969807856967187537694807317668"},
        {"144", "0", "SQR", "12"},
        {"1", "0", "ln", "0"},
        {"2", "0", "ln", "0.69314718055994530941723212145817656807550013436025525412068"},
        {"-2.5", "0", "ABS", "2.5"},
        {"7", "0", "ABS", "7"},
    });
}

TEST(ComputeTest, ZeroIsNeverSigned) {
    ExpectTable({
        {"-5", "0", "*", "0"},
        {"0", "-5", "/", "0"},
        {"-4", "2", "MOD", "0"},
        {"-6", "3", "MOD", "0"},
        {"-0", "0", "ABS", "0"},
        {"-0", "0", "SQR", "0"},
        {"-0", "0", "+", "0"},
        {"-0", "-0", "+", "0"},
        {"-0", "5", "*", "0"},
        {"1.5", "1.5", "-", "0"},
    });
}

TEST(ComputeTest, LargeIntegersKeepSixtyDigitsThenZeros) {
    ExpectTable({
        {"2", "200", "^", "1606938044258990275541962092341162602522202993782792835301380"},
        {"2", "64", "^", "18446744073709551616"},
        {"10", "59", "^", "1" + Repeat('0', 59)},
        {"0", "0", "x!", "1"},
        {"1", "0", "x!", "1"},
        {"5", "0", "x!", "120"},
        {"29", "0", "x!", "8841761993739701954543616000000"},
        // 60! has 82 digits: the first 60 rounded, then zeros.
        {"60", "0", "x!",
         "832098711274139014427634118322336438075417260636124595244928" + Repeat('0', 22)},
    });
}

TEST(ComputeTest, ModuloTakesTheNearestQuotientAndTheEvenOneOnTies) {
    ExpectTable({
        {"5", "3", "MOD", "-1"},
        {"-5", "3", "MOD", "1"},
        {"5", "-3", "MOD", "-1"},
        {"-5", "-3", "MOD", "1"},
        {"7", "2", "MOD", "-1"},  // 3.5: quotient 4
        {"5", "2", "MOD", "1"},   // 2.5: quotient 2
        {"7", "3", "MOD", "1"},
        {"6", "3", "MOD", "0"},
        {"12345678901", "97", "MOD", "21"},
    });
}

TEST(ComputeTest, Powers) {
    ExpectTable({
        {"0", "0", "^", "1"},
        {"-2", "3", "^", "-8"},
        {"-2", "2", "^", "4"},
        {"2", "10", "^", "1024"},
        {"2", "-2", "^", "0.25"},
        {"4", "0.5", "^", "2"},
        {"1.5", "2", "^", "2.25"},
        {"10", "-5", "^", "0.00001"},
    });
}

TEST(ComputeTest, ComparisonAndIntegerTestAnswerMinusOneZeroOrOne) {
    ExpectTable({
        {"2", "10", "CMP", "-1"},  // numbers, not texts
        {"10", "2", "CMP", "1"},
        {"3", "3.0", "CMP", "0"},
        {"-0", "0", "CMP", "0"},
        {"-5", "0", "CMP", "-1"},
        {"0.0000001", "0", "CMP", "1"},
        {"nan", "1", "CMP", "0"},
        {"1", "nan", "CMP", "0"},
        {"4.0", "0", "INT?", "1"},
        {"0", "0", "INT?", "1"},
        {"-0", "0", "INT?", "1"},
        {"-7", "0", "INT?", "1"},
        {"0.5", "0", "INT?", "0"},
        {"123456789012.0000000001", "0", "INT?", "0"},
        {"nan", "0", "INT?", "0"},
        {"inf", "0", "INT?", "0"},
        {"-inf", "0", "INT?", "0"},
    });
}

TEST(ComputeTest, ReadsLooseTypedOperands) {
    ExpectTable({
        {"5.", "0", "+", "5"},
        {"1.50", "0", "+", "1.5"},
        {"-", "3", "+", "3"},
        {".", "3", "+", "3"},
        {"-0", "3", "+", "3"},
        {"-0.", "3", "-", "-3"},
        {"-.5", "0", "+", "-0.5"},
        {"12.", "2", "*", "24"},
        {"007", "1", "+", "8"},
        {"12abc", "1", "+", "13"},  // only the number at the start counts
        {"-", "0", "CMP", "0"},
        {"5.", "0", "INT?", "1"},
        {"1.50", "0", "INT?", "0"},
    });
}

// The calculator never hands over the empty text, but if it did it must not become NaN.
TEST(ComputeTest, EmptyOperandReadsAsZero) {
    ExpectTable({
        {"", "2", "+", "2"},
        {"2", "", "-", "2"},
        {"", "0", "CMP", "0"},
        {"", "0", "INT?", "1"},
        {"", "0", "x!", "1"},
        {"", "", "*", "0"},
        {std::string("\0"
                     "5",
                     2),
         "1", "+", "1"},  // nothing before the terminator
    });
}

TEST(ComputeTest, UnknownKeywordGivesZero) {
    ExpectTable({
        {"2", "3", "add", "0"},
        {"2", "3", "sqr", "0"},  // case matters
        {"2", "3", "", "0"},
    });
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

}  // namespace
}  // namespace zentrix
