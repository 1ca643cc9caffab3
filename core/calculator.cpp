/*
 * Carries out the calculator's button commands on the shared registers EntryValue, Accumulator,
 * PendingOp and MemoryValue, which hold numbers as text. RunCalculatorCommand finds the button's
 * command in a table. Digit, point and sign keys edit the entry text. Operation keys first run
 * EvaluatePending, which finds PendingOp in a second table, combines Accumulator with the entry,
 * then clears the operation, resets the entry to "0" and shows Accumulator. All arithmetic and
 * every test of a value go through Compute. An out-of-domain request calls ShowError and leaves
 * Accumulator unchanged.
 */
#include "core/calculator.h"

#include <string>

#include "core/engine/engine.h"
#include "core/errors/errors.h"
#include "core/state/registers.h"
#include "ui/display.h"
#include "ui/keypad.h"

namespace zentrix {
namespace {

constexpr std::string_view kPowerLogLimit = "70";  // a power whose result passes e^70 is refused
constexpr std::string_view kFactorialLimit = "29";
constexpr std::string_view kPercentDivisor = "100";
constexpr std::size_t kMaxWholeEntryLength = 12;  // characters, a leading "-" included
constexpr std::size_t kMaxFractionDigits = 10;

// Every test of a value goes through the engine, so "-0", "5." and "1.50" compare as
// the numbers they are.
std::string SignOf(std::string_view value) {
    // CMP against "0" answers "-1", "0" or "1", the sign of the value.
    return Compute(value, "0", "CMP");
}
bool IsZero(std::string_view value) {
    return SignOf(value) == "0";
}
bool IsNegative(std::string_view value) {
    return SignOf(value) == "-1";
}
bool IsPositive(std::string_view value) {
    return SignOf(value) == "1";
}
bool IsInteger(std::string_view value) {
    // INT? answers "0" or "1", so any answer other than "0" counts as an integer.
    return Compute(value, "0", "INT?") != "0";
}

// Editing can leave an entry without any digit (a lone "-", or the empty text after a
// sign change of that "-"). It is shown as typed, but wherever it is used as a value it
// is 0, so that the registers and the engine only ever see numbers.
std::string EntryAsNumber() {
    // "-" and the empty text become 0, while "-0" keeps its digit and is kept as typed.
    if (EntryValue.find_first_of("0123456789") == std::string::npos) return "0";
    return EntryValue;
}

void TakeEntryAsAccumulator() {
    // An untouched entry keeps the earlier result: after 5 + 3 = shows 8, pressing * leaves
    // Accumulator at 8 instead of zeroing it.
    if (EntryValue != "0") Accumulator = EntryAsNumber();
}

void ApplyArithmetic() {
    Accumulator = Compute(Accumulator, EntryAsNumber(), PendingOp);
}

void Divide() {
    const std::string divisor = EntryAsNumber();
    if (IsZero(divisor)) return ShowError(ErrorCode::kDivisionByZero);
    Accumulator = Compute(Accumulator, divisor, "/");
}

// True when base^exponent would pass e^70: only asked for a positive base.
bool PowerTooBig(std::string_view base, std::string_view exponent) {
    const std::string logarithm = Compute(base, "0", "ln");
    // ln(base)·exponent compared with 70 tests base^exponent against e^70: base 10 with exponent
    // 31 gives about 71.4 and is refused, while exponent 30 gives about 69.1 and is accepted.
    return Compute(Compute(logarithm, exponent, "*"), kPowerLogLimit, "CMP") == "1";
}

void Power() {
    const std::string exponent = EntryAsNumber();
    // Zero raised to a negative power would mean dividing by zero.
    if (IsZero(Accumulator) && IsNegative(exponent)) return ShowError(ErrorCode::kDivisionByZero);
    if (IsPositive(Accumulator) && PowerTooBig(Accumulator, exponent))
        return ShowError(ErrorCode::kNumberTooBig);
    // A negative base has a real power only for an integer exponent.
    if (!IsInteger(exponent) && IsNegative(Accumulator)) return ShowError(ErrorCode::kNotAllowed);
    Accumulator = Compute(Accumulator, exponent, "^");
}

void FactorialOfAccumulator() {
    if (!IsInteger(Accumulator) || IsNegative(Accumulator))
        return ShowError(ErrorCode::kNotAllowed);
    // 29! is the largest factorial allowed; 30 is refused.
    if (Compute(Accumulator, kFactorialLimit, "CMP") == "1")
        return ShowError(ErrorCode::kNumberTooBig);
    Accumulator = Compute(Accumulator, "0", "x!");
}

void RootOfAccumulator() {
    if (IsNegative(Accumulator)) return ShowError(ErrorCode::kNotAllowed);
    Accumulator = Compute(Accumulator, "0", "SQR");
}

// The engine's remainder takes the nearest quotient; the calculator's modulo is floored,
// so a remainder on the wrong side of zero is moved over to the divisor's sign.
void Modulo() {
    const std::string divisor = EntryAsNumber();
    if (IsZero(divisor)) return ShowError(ErrorCode::kDivisionByZero);
    if (!IsInteger(Accumulator) || !IsInteger(divisor)) return ShowError(ErrorCode::kNotAllowed);
    if (IsPositive(divisor)) {
        // Example: -7 MOD 3 gives -1 here, since the nearest quotient is -2; the sign fix-up below
        // adds 3, giving the floored 2.
        Accumulator = Compute(Accumulator, divisor, "MOD");
        if (IsNegative(Accumulator)) {
            Accumulator = Compute(Compute(divisor, "0", "ABS"), Accumulator, "+");
        }
    } else {
        Accumulator = Compute(Accumulator, divisor, "MOD");
        // Example: 7 MOD -3 gives 1; the gap 3 - 1 = 2 is negated, giving the floored -2.
        if (IsPositive(Accumulator)) {
            const std::string gap = Compute(Compute(divisor, "0", "ABS"), Accumulator, "-");
            Accumulator = Compute("0", gap, "-");
        }
    }
}

struct PendingStep {
    std::string_view op;
    void (*run)();
};

// Maps PendingOp to its step: "" means no operation is pending, "xn" is run as the engine's "^",
// and "x!" and "SQR" are set only by Factorial and SquareRoot.
constexpr PendingStep kPendingSteps[] = {
    {"", TakeEntryAsAccumulator},
    {"+", ApplyArithmetic},
    {"-", ApplyArithmetic},
    {"*", ApplyArithmetic},
    {"/", Divide},
    {"xn", Power},
    {"x!", FactorialOfAccumulator},
    {"SQR", RootOfAccumulator},
    {"MOD", Modulo},
};

bool EntryHasRoomForDigit() {
    const std::size_t point = EntryValue.find('.');
    // Without a point, the whole text, sign included, must stay under 12 characters.
    if (point == std::string::npos) return EntryValue.size() < kMaxWholeEntryLength;
    // With a point, only the digits after it are counted, at most 10.
    return EntryValue.size() - point - 1 < kMaxFractionDigits;
}

void RedrawMemoryIndicator() {
    // The MR button is redrawn after every change of MemoryValue.
    DrawButton(ButtonId::kMemoryRecall, Released);
}

}  // namespace

void EvaluatePending() {
    for (const PendingStep& step : kPendingSteps) {
        // An operation not in the table runs no step, but it is still cleared below.
        if (step.op == PendingOp) {
            step.run();
            break;
        }
    }
    PendingOp.clear();
    EntryValue = "0";
    ShowNumber(Accumulator);
}

void EnterDigit(char digit) {
    // "-0" comes from ChangeSign applied to the untouched "0".
    if (digit == '0' && (EntryValue == "0" || EntryValue == "-0")) {
        // a leading zero is nothing typed yet
    } else if (EntryValue == "0") {
        EntryValue = std::string(1, digit);
    } else if (EntryValue == "-0") {
        // Typing 5 after "-0" gives "-5".
        EntryValue = std::string("-") + digit;
    } else if (EntryHasRoomForDigit()) {
        EntryValue += digit;
    }
    ShowNumber(EntryValue);
}

void EnterPoint() {
    if (EntryValue.find('.') == std::string::npos) EntryValue += '.';
    ShowNumber(EntryValue);
}

void ChangeSign() {
    // The sign is toggled on the text, so "0" becomes "-0" and "-" becomes the empty text.
    if (EntryValue.starts_with('-')) {
        EntryValue.erase(0, 1);
    } else {
        EntryValue.insert(0, 1, '-');
    }
    ShowNumber(EntryValue);
}

void ChooseOperation(std::string_view op) {
    EvaluatePending();
    // Set after evaluating, because EvaluatePending clears PendingOp.
    PendingOp = std::string(op);
}

void Equals() {
    EvaluatePending();
}

void Percent() {
    if (PendingOp == "+" || PendingOp == "-") {
        // After + or -, the entry is taken as a share of Accumulator: 200 + 10 % makes the entry
        // 2000, then 20, and the result 220. After *, 200 * 10 % uses 0.1 and gives 20.
        EntryValue = Compute(EntryAsNumber(), Accumulator, "*");
    }
    EntryValue = Compute(EntryAsNumber(), kPercentDivisor, "/");
    EvaluatePending();
}

void Square() {
    EvaluatePending();
    // The shown result becomes the entry and is multiplied by itself.
    EntryValue = Accumulator;
    PendingOp = "*";
    EvaluatePending();
}

void SquareRoot() {
    EvaluatePending();
    PendingOp = "SQR";
    EvaluatePending();
}

void Factorial() {
    EvaluatePending();
    PendingOp = "x!";
    EvaluatePending();
}

void MemoryAdd() {
    EvaluatePending();
    // Accumulator now holds the value just shown, so M+ adds what the user sees.
    MemoryValue = Compute(MemoryValue, Accumulator, "+");
    RedrawMemoryIndicator();
}

void MemorySubtract() {
    EvaluatePending();
    MemoryValue = Compute(MemoryValue, Accumulator, "-");
    RedrawMemoryIndicator();
}

void MemoryRecall() {
    // The recalled value is only an entry; it is not used until the next operation.
    EntryValue = MemoryValue;
    ShowNumber(EntryValue);
}

void EnterNumber(std::string_view number) {
    // Adding 0 passes the text through the engine, which rounds and writes it as it writes
    // results.
    EntryValue = Compute(number, "0", "+");
    ShowNumber(EntryValue);
}

void MemoryClear() {
    // From a temporary: assigning the literal here trips a false -Wrestrict in GCC 12.
    MemoryValue = std::string("0");
    RedrawMemoryIndicator();
}

void AllClear() {
    MemoryValue = "0";
    RedrawMemoryIndicator();
    EntryValue = "0";
    PendingOp.clear();
    Accumulator = "0";
    // With the operation cleared, this evaluation leaves the "0" entry alone and only shows
    // Accumulator, now 0.
    EvaluatePending();
}

void ClearEntry() {
    // On an untouched entry, a clear resets the pending calculation instead of editing.
    if (EntryValue == "0") {
        Accumulator = "0";
        PendingOp.clear();
        EvaluatePending();
        return;
    }
    // Backspace: "-5" leaves "-", which is then shown as typed, and removing that leaves "" and so
    // "0".
    if (!EntryValue.empty()) EntryValue.pop_back();
    if (EntryValue.empty()) EntryValue = "0";
    ShowNumber(EntryValue);
}

namespace {

struct ButtonCommand {
    ButtonId id;
    void (*run)();
};

using enum ButtonId;

constexpr ButtonCommand kButtonCommands[] = {
    {kSquareRoot, SquareRoot},
    {kPercent, Percent},
    {kDivide, [] { ChooseOperation("/"); }},
    {kMultiply, [] { ChooseOperation("*"); }},
    {kSubtract, [] { ChooseOperation("-"); }},
    {kSquare, Square},
    {kDigit7, [] { EnterDigit('7'); }},
    {kDigit8, [] { EnterDigit('8'); }},
    {kDigit9, [] { EnterDigit('9'); }},
    {kAdd, [] { ChooseOperation("+"); }},
    {kPower, [] { ChooseOperation("xn"); }},
    {kDigit4, [] { EnterDigit('4'); }},
    {kDigit5, [] { EnterDigit('5'); }},
    {kDigit6, [] { EnterDigit('6'); }},
    {kFactorial, Factorial},
    {kDigit1, [] { EnterDigit('1'); }},
    {kDigit2, [] { EnterDigit('2'); }},
    {kDigit3, [] { EnterDigit('3'); }},
    {kEquals, Equals},
    {kModulo, [] { ChooseOperation("MOD"); }},
    {kDigit0, [] { EnterDigit('0'); }},
    {kPoint, EnterPoint},
    {kMemoryAdd, MemoryAdd},
    {kMemorySubtract, MemorySubtract},
    {kAllClear, AllClear},
    {kMemoryRecall, MemoryRecall},
    {kClear, ClearEntry},
    {kMemoryClear, MemoryClear},
    {kChangeSign, ChangeSign},
};

}  // namespace

void RunCalculatorCommand(ButtonId id) {
    for (const ButtonCommand& command : kButtonCommands) {
        // Only the first matching id runs, and an id absent from the table does nothing.
        if (command.id == id) return command.run();
    }
}

}  // namespace zentrix
