// Access to the backend the console was started on, for the platform's own modules.
#pragma once

#include "platform/backend.h"

namespace zentrix {

Backend& CurrentBackend();

}  // namespace zentrix
