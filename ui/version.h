// The program's version, set once for the whole build: the project version in
// CMakeLists.txt, which the About text, --version, the manual page and the package share.
#pragma once

#include <string_view>

namespace zentrix {

std::string_view ProgramVersion();

}  // namespace zentrix
