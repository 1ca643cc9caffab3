#include "core/state/flags.h"

namespace zentrix {

bool SoundOn;
bool ResetRequest;

void ResetFlags() {
    SoundOn = true;
    ResetRequest = false;
}

namespace {
// The start values hold from the beginning, not only after the first reset.
[[maybe_unused]] const bool kStarted = (ResetFlags(), true);
}  // namespace

}  // namespace zentrix
