// Where the emulated speaker's square wave becomes real sound.
#pragma once

#include <functional>
#include <memory>

namespace zentrix {

struct AlsaLibrary;

class ToneOutput {
  public:
    virtual ~ToneOutput() = default;
    // From now on a square wave of hz hertz sounds; 0 is silence. Never blocks.
    virtual void SetTone(double hz) = 0;
    // True once the output knows it cannot play (its device failed to open or broke).
    virtual bool Failed() const { return false; }
};

// The default ALSA device, opened by the output's own thread: returns at once, before the
// device has answered (nullptr only when the thread cannot start). Failed() tells when the
// device turned out to be missing or broken, however long that took to learn.
std::unique_ptr<ToneOutput> OpenAlsaToneOutput();
// The same, with the library that the sound thread uses given by `loadAlsa` (called on that
// thread; nullptr counts as a missing device).
using AlsaLoader = const AlsaLibrary* (*)();
std::unique_ptr<ToneOutput> OpenAlsaToneOutput(AlsaLoader loadAlsa);
// Whether ALSA may have anywhere to play: a playback device in /dev/snd, an ALSA
// configuration of the user's or the system's own (which may name any device), or a sound
// server's socket. Without any of them ALSA is not asked at all: reading its configuration
// only to find no device would cost more memory than the rest of the program.
bool AudioMayBeReachable();
// Plays through `first` for as long as it works; from the first tone after it failed (or at
// once, when there is no `first`), through what `openSecond` gives, opened then, once; it may
// give nullptr: silence.
std::unique_ptr<ToneOutput> WithFallback(std::unique_ptr<ToneOutput> first,
                                         std::function<std::unique_ptr<ToneOutput>()> openSecond);
// The Linux console's own tone generator on the terminal descriptor, or nullptr.
std::unique_ptr<ToneOutput> OpenConsoleToneOutput(int ttyFd);

}  // namespace zentrix
