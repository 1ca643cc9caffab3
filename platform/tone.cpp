// The program's tones: the speaker ports programmed as on a PC, and a wait on the clock.
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/console.h"
#include "platform/speaker_ports.h"

namespace zentrix {
namespace {

// Waits until the clock has moved on by at least `duration` milliseconds. The end is decided
// by the clock alone; in between, the rest of the time is slept away in one Delay rather than
// read again and again, so the processor rests while a tone sounds.
void WaitOnClock(unsigned duration) {
    const double wanted = static_cast<double>(duration);
    const double start = Timer();
    // The clock counts in hundredths, so its reading can make a tone up to one step short:
    // waiting the full time first keeps every tone at least as long as asked.
    Delay(static_cast<int>(std::min<unsigned>(duration, INT_MAX)));
    for (;;) {
        const double elapsed = (Timer() - start) * 1000.0;
        if (elapsed >= wanted) return;
        const double rest = std::ceil(wanted - elapsed);
        Delay(static_cast<int>(std::clamp(rest, 1.0, static_cast<double>(INT_MAX))));
    }
}

}  // namespace

void PlayTone(unsigned frequency, unsigned duration) {
    if (frequency != 0) {
        // The counter holds 16 bits; the low ones are what a PC would keep.
        const unsigned divisor = (kPitInputHz / frequency) & 0xFFFF;
        // The gate opens first; the counter is loaded after it, low byte then high byte.
        PortOut(kSpeakerGatePort, PortIn(kSpeakerGatePort) | kGateCounter2 | kGateSpeakerData);
        PortOut(kPitCommandPort, kCounter2SquareWave);
        PortOut(kPitCounter2Port, static_cast<int>(divisor & 0xFF));
        PortOut(kPitCounter2Port, static_cast<int>(divisor >> 8));
    }
    WaitOnClock(duration);
    if (frequency != 0) {
        PortOut(kSpeakerGatePort,
                PortIn(kSpeakerGatePort) & ~(kGateCounter2 | kGateSpeakerData) & 0xFF);
    }
}

void KeyClick() {
    PlayTone(800, 60);
}

}  // namespace zentrix
