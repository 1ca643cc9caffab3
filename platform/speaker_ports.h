// The two speaker ports of the PC as the program sees them: counter 2 of the interval timer
// (ports 0x42 and 0x43) and the speaker gate (port 0x61). PortIn and PortOut (console.h)
// reach them; the square wave they describe goes to the current backend's speaker.
#pragma once

#include <vector>

namespace zentrix {

// The interval timer's input clock: a loaded divisor d sounds kPitInputHz / d hertz.
constexpr unsigned kPitInputHz = 1193181;

constexpr int kPitCounter2Port = 0x42;
constexpr int kPitCommandPort = 0x43;
constexpr int kSpeakerGatePort = 0x61;

// Bits of the gate port: counter 2 runs, and its output reaches the speaker.
constexpr int kGateCounter2 = 0x01;
constexpr int kGateSpeakerData = 0x02;

// Counter 2, low byte then high byte, square wave, binary counting.
constexpr int kCounter2SquareWave = 0xB6;

// One PortIn or PortOut call, as the ports recorded it.
struct PortAccess {
    bool write;  // false: a read, with the value it returned
    int port;
    int value;
    bool operator==(const PortAccess&) const = default;
};

// Back to the power-on state: gate closed, no divisor loaded, gate port reads 0, nothing recorded.
// Does not touch the backend.
void ResetSpeakerPorts();

// The port accesses since the last reset or take, oldest first; the record keeps only the
// most recent few hundred, so a long run costs nothing.
std::vector<PortAccess> TakePortAccesses();

}  // namespace zentrix
