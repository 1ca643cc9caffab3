// The calculator proper: the commands that edit the registers, and the evaluation that
// completes a pending operation through the engine and shows the result.
#pragma once

#include <string_view>

#include "ui/button_id.h"

namespace zentrix {

// Completes `PendingOp` with `Accumulator` and the entry, refusing anything outside the
// operation's domain through ShowError; then clears `PendingOp`, resets the entry to "0"
// and shows the `Accumulator`.
void EvaluatePending();

// The commands of the calculator buttons.
void EnterDigit(char digit);  // '0' to '9'
void EnterPoint();
void ChangeSign();
void ChooseOperation(std::string_view op);  // "+", "-", "*", "/", "xn", "MOD"
void Equals();
void Percent();
void Square();
void SquareRoot();
void Factorial();
void MemoryAdd();
void MemorySubtract();
void MemoryRecall();
// A number from outside (a paste) becomes the entry, rounded as every result is, and is
// shown as a recalled value is.
void EnterNumber(std::string_view number);
void MemoryClear();
void AllClear();
void ClearEntry();

// Runs the command of a calculator button; any other id does nothing, since OFF, sound,
// About and the panel toggle belong to the shell.
void RunCalculatorCommand(ButtonId id);

}  // namespace zentrix
