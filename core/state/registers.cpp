#include "core/state/registers.h"

namespace zentrix {

std::string EntryValue = "0";
std::string Accumulator = "0";
std::string PendingOp;
std::string MemoryValue = "0";

void ResetRegisters() {
    EntryValue = "0";
    Accumulator = "0";
    PendingOp.clear();
    MemoryValue = "0";
}

}  // namespace zentrix
