// An emulated counter 2 of the interval timer and the speaker gate. The program plays its
// tones by writing these ports as it would on a PC; here the ports remember what was written
// and tell the backend's speaker whenever the sound that results changes.
#include "platform/speaker_ports.h"

#include <deque>

#include "platform/console.h"
#include "platform/console_state.h"

namespace zentrix {
namespace {

// How a control word says the counter is loaded (its bits 4 and 5).
enum LoadOrder : int {
    kLatchOnly = 0,  // a latch command: the load order stays as it was
    kLowByteOnly = 1,
    kHighByteOnly = 2,
    kLowThenHigh = 3,
};

constexpr std::size_t kRecordLimit = 256;
constexpr int kFloatingBus = 0xFF;  // what a port nobody answers reads as

struct SpeakerPorts {
    int gate = 0;  // the last value written to the gate port, all eight bits
    int loadOrder = kLowThenHigh;
    bool highByteNext = false;
    int lowByte = 0;
    bool divisorLoaded = false;
    unsigned divisor = 0;
    double soundingHz = 0.0;  // what the backend's speaker was last told
    std::deque<PortAccess> record;
};

SpeakerPorts ports;

void Record(bool write, int port, int value) {
    if (ports.record.size() == kRecordLimit) ports.record.pop_front();
    ports.record.push_back({write, port, value});
}

double SoundingFrequency() {
    const int bothOn = kGateCounter2 | kGateSpeakerData;
    if ((ports.gate & bothOn) != bothOn || !ports.divisorLoaded) return 0.0;
    // The counter counts down from the divisor; a divisor of 0 counts the full 65536.
    const unsigned steps = ports.divisor == 0 ? 65536u : ports.divisor;
    return static_cast<double>(kPitInputHz) / steps;
}

// The backend hears about a change only, so a new divisor equal to the old one, or a gate
// write that leaves the sound as it was, costs the audio path nothing.
void UpdateSpeaker() {
    const double hz = SoundingFrequency();
    if (hz == ports.soundingHz) return;
    ports.soundingHz = hz;
    Console().backend->Speaker(hz);
}

void WriteCommand(int value) {
    const int counter = value >> 6;
    const int order = (value >> 4) & 3;
    // Counters 0 and 1 and the read-back command belong to other parts of the PC.
    if (counter != 2 || order == kLatchOnly) return;
    ports.loadOrder = order;
    ports.highByteNext = false;
}

// A divisor takes effect once it is complete; until then the counter keeps its old rate.
void WriteCounter2(int value) {
    switch (ports.loadOrder) {
        case kLowByteOnly:
            ports.divisor = static_cast<unsigned>(value);
            break;
        case kHighByteOnly:
            ports.divisor = static_cast<unsigned>(value) << 8;
            break;
        default:
            if (!ports.highByteNext) {
                ports.lowByte = value;
                ports.highByteNext = true;
                return;
            }
            ports.highByteNext = false;
            ports.divisor = static_cast<unsigned>(ports.lowByte | (value << 8));
            break;
    }
    ports.divisorLoaded = true;
    UpdateSpeaker();
}

}  // namespace

void ResetSpeakerPorts() {
    ports = SpeakerPorts{};
}

std::vector<PortAccess> TakePortAccesses() {
    std::vector<PortAccess> taken(ports.record.begin(), ports.record.end());
    ports.record.clear();
    return taken;
}

int PortIn(int port) {
    const int value = port == kSpeakerGatePort ? ports.gate : kFloatingBus;
    Record(false, port, value);
    return value;
}

void PortOut(int port, int value) {
    value &= 0xFF;
    Record(true, port, value);
    switch (port) {
        case kSpeakerGatePort:
            ports.gate = value;
            UpdateSpeaker();
            break;
        case kPitCommandPort:
            WriteCommand(value);
            break;
        case kPitCounter2Port:
            WriteCounter2(value);
            break;
        default:
            break;
    }
}

}  // namespace zentrix
