// Every call reads its two operand texts into 256-bit MPFR numbers, performs one operation with
// round to nearest, and writes the result back as text of at most 60 significant digits. Nothing
// survives a call: numbers never exist outside it, so rounding to 60 digits after each step keeps
// binary conversion errors from piling up (0.1 + 0.2 gives exactly 0.3).
#include "core/engine/engine.h"

#include <mpfr.h>

#include <cstring>

namespace zentrix {
namespace {

constexpr mpfr_prec_t kPrecision = 256;
constexpr int kSignificantDigits = 60;

// Operands up to this length are copied to the stack for mpfr_set_str; longer ones (results near
// the bound read back) go through the heap.
constexpr std::size_t kShortOperand = 128;

// Above this, n! has more digits than the bound (1464! already has 4001), so it is not worth
// computing: mpfr_fac_ui takes time in proportion to n.
constexpr unsigned long kLargestFactorialComputed = 1500;

// mpfr_set_str reads the longest number at the start of the text and ignores the rest; with no
// number there (a lone "-" or ".") it gives zero. It leaves the number untouched for the empty
// text, which would then stay NaN from mpfr_init: this program reads the empty text as zero
// instead, so NaN can only come out of MPFR's own operations.
void ReadOperand(mpfr_ptr x, std::string_view text) {
    mpfr_set_zero(x, 1);
    if (text.empty()) return;
    if (text.size() < kShortOperand) {
        char terminated[kShortOperand];
        std::memcpy(terminated, text.data(), text.size());
        terminated[text.size()] = '\0';
        mpfr_set_str(x, terminated, 10, MPFR_RNDN);
    } else {
        const std::string terminated(text);
        mpfr_set_str(x, terminated.c_str(), 10, MPFR_RNDN);
    }
}

void Factorial(mpfr_ptr r, mpfr_srcptr a) {
    const unsigned long n = mpfr_get_ui(a, MPFR_RNDN);
    if (n > kLargestFactorialComputed) {
        mpfr_set_inf(r, 1);  // written as the overflow text, as its digits would be
        return;
    }
    mpfr_fac_ui(r, n, MPFR_RNDN);
}

// The keywords are tested in a fixed order; "CMP" and "INT?" put their small integer answer
// into r so that it is written like any other result.
void Perform(mpfr_ptr r, mpfr_srcptr a, mpfr_srcptr b, std::string_view operation) {
    if (operation == "+") {
        mpfr_add(r, a, b, MPFR_RNDN);
    } else if (operation == "-") {
        mpfr_sub(r, a, b, MPFR_RNDN);
    } else if (operation == "*") {
        mpfr_mul(r, a, b, MPFR_RNDN);
    } else if (operation == "/") {
        mpfr_div(r, a, b, MPFR_RNDN);
    } else if (operation == "SQR") {
        mpfr_sqrt(r, a, MPFR_RNDN);
    } else if (operation == "x!") {
        Factorial(r, a);
    } else if (operation == "MOD") {
        mpfr_remainder(r, a, b, MPFR_RNDN);
    } else if (operation == "^") {
        mpfr_pow(r, a, b, MPFR_RNDN);
    } else if (operation == "CMP") {
        mpfr_set_si(r, mpfr_cmp(a, b), MPFR_RNDN);  // mpfr_cmp answers 0 for NaN
    } else if (operation == "INT?") {
        mpfr_set_si(r, mpfr_integer_p(a) ? 1 : 0, MPFR_RNDN);
    } else if (operation == "ln") {
        mpfr_log(r, a, MPFR_RNDN);
    } else if (operation == "ABS") {
        mpfr_abs(r, a, MPFR_RNDN);
    } else {
        mpfr_set_zero(r, 1);  // no caller passes another keyword
    }
}

// Plain positional notation from the 60 rounded digits: no exponent, trailing fraction zeros
// dropped, an integer padded with zeros to its full length, a value below one written with all
// the zeros after its point, and never "-0".
std::string WriteNumber(mpfr_srcptr r) {
    if (mpfr_zero_p(r)) return "0";
    if (!mpfr_number_p(r)) return OverflowText();

    char digits[kSignificantDigits + 2];  // sign, 60 digits, terminator
    mpfr_exp_t exponent = 0;              // the value is 0.digits * 10^exponent
    mpfr_get_str(digits, &exponent, 10, kSignificantDigits, r, MPFR_RNDN);
    if (exponent > kMaxIntegerDigits) return OverflowText();
    if (exponent <= -kMaxIntegerDigits) return "0";

    const bool negative = mpfr_cmp_si(r, 0) < 0;
    const char* significant = digits + (digits[0] == '-' ? 1 : 0);
    // Drop the trailing zeros, eight at a time first: small integers carry 59 of them. r is not
    // zero, so some digit is not "0" and the scan stops inside the digits.
    std::size_t length = kSignificantDigits;
    while (length > 8 && std::memcmp(significant + length - 8, "00000000", 8) == 0) length -= 8;
    while (significant[length - 1] == '0') --length;

    std::string text;
    const auto integer_digits = static_cast<std::size_t>(exponent > 0 ? exponent : 0);
    const auto leading_zeros = static_cast<std::size_t>(exponent < 0 ? -exponent : 0);
    text.reserve(1 + integer_digits + 2 + leading_zeros + length);
    if (negative) text += '-';
    if (exponent <= 0) {
        text += "0.";
        text.append(leading_zeros, '0');
        text.append(significant, length);
    } else if (integer_digits >= length) {
        text.append(significant, length);
        text.append(integer_digits - length, '0');
    } else {
        text.append(significant, integer_digits);
        text += '.';
        text.append(significant + integer_digits, length - integer_digits);
    }
    return text;
}

}  // namespace

std::string OverflowText() {
    std::string text(1 + kMaxIntegerDigits, '0');
    text[0] = '1';
    return text;
}

std::string Compute(std::string_view first, std::string_view second, std::string_view operation) {
    mpfr_set_default_prec(kPrecision);
    mpfr_set_default_rounding_mode(MPFR_RNDN);
    mpfr_t r, a, b;
    mpfr_init(r);
    mpfr_init(a);
    mpfr_init(b);

    ReadOperand(a, first);
    ReadOperand(b, second);
    Perform(r, a, b, operation);
    std::string text = WriteNumber(r);

    mpfr_clear(b);
    mpfr_clear(a);
    mpfr_clear(r);
    return text;
}

}  // namespace zentrix
