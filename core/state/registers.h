// The calculator's registers: every value the calculator holds, as decimal text.
#pragma once

#include <string>

namespace zentrix {

extern std::string EntryValue;   // the number being typed; "0" counts as nothing typed
extern std::string Accumulator;  // first operand and result of every evaluation
extern std::string
    PendingOp;  // "", "+", "-", "*", "/", "xn", "MOD" (inside a command also "SQR", "x!")
extern std::string MemoryValue;  // the memory; MR is lit while it is not "0"

// Start values: "0", "0", "" and "0".
void ResetRegisters();

}  // namespace zentrix
