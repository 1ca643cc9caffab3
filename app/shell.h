// The program's start, its main loop and its end.
#pragma once

#include "ui/button_id.h"

namespace zentrix {

// Sets the start values, saves the user's screen, draws the calculator and runs the
// main loop until OFF.
[[noreturn]] void Startup();
// Start-up without the main loop, for tests that drive passes themselves.
void StartCalculator();
// One pass of the main loop: at most one key, one mouse sample, and a command on release.
void MainLoopPass();
[[noreturn]] void MainLoop();

void ExecuteButton(ButtonId id);
void ToggleSound();
[[noreturn]] void Shutdown();

}  // namespace zentrix
