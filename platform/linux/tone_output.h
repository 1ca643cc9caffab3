// Where the emulated speaker's square wave becomes real sound.
#pragma once

#include <memory>

namespace zentrix {

class ToneOutput {
  public:
    virtual ~ToneOutput() = default;
    // From now on a square wave of hz hertz sounds; 0 is silence. Never blocks.
    virtual void SetTone(double hz) = 0;
};

// The default ALSA device, or nullptr when none can be opened.
std::unique_ptr<ToneOutput> OpenAlsaToneOutput();
// The Linux console's own tone generator on the terminal descriptor, or nullptr.
std::unique_ptr<ToneOutput> OpenConsoleToneOutput(int ttyFd);

}  // namespace zentrix
