#include "core/state/flags.h"

namespace zentrix {

bool SoundOn = true;
bool ResetRequest = false;

void ResetFlags() {
    SoundOn = true;
    ResetRequest = false;
}

}  // namespace zentrix
