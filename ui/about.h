// The About text: title, version and credits scrolled through the display line.
#pragma once

namespace zentrix {

// Scrolls the text to its end (keys and clicks meanwhile have no effect), shows the
// entry again and asks the main loop to clear the calculator.
void ShowAbout();

}  // namespace zentrix
