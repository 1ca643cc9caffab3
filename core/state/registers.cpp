#include "core/state/registers.h"

namespace zentrix {

std::string EntryValue;
std::string Accumulator;
std::string PendingOp;
std::string MemoryValue;

void ResetRegisters() {
    EntryValue = "0";
    Accumulator = "0";
    PendingOp.clear();
    MemoryValue = "0";
}

namespace {
// The start values hold from the beginning, not only after the first reset.
[[maybe_unused]] const bool kStarted = (ResetRegisters(), true);
}  // namespace

}  // namespace zentrix
