// The backend the console was started on, for the platform modules that work beside the
// console (the speaker ports) and need its clock or speaker.
#pragma once

#include "platform/backend.h"

namespace zentrix {

Backend& CurrentBackend();

}  // namespace zentrix
