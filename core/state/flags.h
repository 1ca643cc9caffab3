// Program-wide flags shared by the shell, the error path, the keypad and the About text.
#pragma once

namespace zentrix {

extern bool SoundOn;       // key click and error tone on; the sound button is lit while set
extern bool ResetRequest;  // the next pass of the main loop runs AC

// Start values: sound on, no reset requested.
void ResetFlags();

}  // namespace zentrix
