/*
 * ProgramVersion returns the ZENTRIX_VERSION macro as a string_view; the build stops with an error
 * when the macro is undefined.
 */
#include "ui/version.h"

#ifndef ZENTRIX_VERSION
#error "ZENTRIX_VERSION comes from the build (the project version in CMakeLists.txt)"
#endif

namespace zentrix {

std::string_view ProgramVersion() {
    return ZENTRIX_VERSION;
}

}  // namespace zentrix
