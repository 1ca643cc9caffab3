// PlayTone, KeyClick and the emulated speaker ports, on the virtual clock of the fake backend.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/speaker_ports.h"
#include "tests/support/fake_backend.h"

namespace zentrix {
namespace {

constexpr double kClickHz = 1193181.0 / 1491;  // about 800.26
constexpr double kErrorHz = 1193181.0 / 5965;  // about 200.03

PortAccess In(int port, int value) {
    return {false, port, value};
}
PortAccess Out(int port, int value) {
    return {true, port, value};
}

std::string Describe(const std::vector<PortAccess>& accesses) {
    std::string text;
    char item[32];
    for (const PortAccess& a : accesses) {
        std::snprintf(item, sizeof item, "%s %02X %02X; ", a.write ? "out" : "in", a.port, a.value);
        text += item;
    }
    return text;
}

class ToneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartConsole(backend, TerminalTraits{});
        ResetSpeakerPorts();
    }

    // The speaker changes recorded from index `from` on.
    std::vector<double> SpeakerSince(std::size_t from) const {
        std::vector<double> hz;
        for (std::size_t i = from; i < backend.Tones().size(); ++i) {
            hz.push_back(backend.Tones()[i].hz);
        }
        return hz;
    }

    testing::FakeBackend backend;
};

// The writes of a tone, gate first and then the counter; the gate bits 2 to 7 are
// written back as they were read.
TEST_F(ToneTest, PlayToneWritesThePortsInOrderAndKeepsTheOtherGateBits) {
    struct Case {
        unsigned hz, ms;
        int gate;  // the gate port before the tone
        int low, high;
    };
    static const Case cases[] = {
        {800, 60, 0x00, 0xD3, 0x05}, {800, 60, 0xA4, 0xD3, 0x05},  {800, 60, 0xFC, 0xD3, 0x05},
        {800, 60, 0x5D, 0xD3, 0x05}, {200, 500, 0x30, 0x4D, 0x17}, {800, 0, 0x80, 0xD3, 0x05},
    };
    for (const Case& c : cases) {
        ResetSpeakerPorts();
        PortOut(kSpeakerGatePort, c.gate);
        TakePortAccesses();
        PlayTone(c.hz, c.ms);
        const int on = c.gate | 3;
        const std::vector<PortAccess> expected = {
            In(0x61, c.gate),  Out(0x61, on), Out(0x43, 0xB6),      Out(0x42, c.low),
            Out(0x42, c.high), In(0x61, on),  Out(0x61, on & 0xFC),
        };
        const std::vector<PortAccess> got = TakePortAccesses();
        EXPECT_EQ(got, expected) << "PlayTone(" << c.hz << ", " << c.ms << ") with the gate at "
                                 << c.gate << ": " << Describe(got);
        EXPECT_EQ(PortIn(kSpeakerGatePort), c.gate & 0xFC);
    }
}

TEST_F(ToneTest, KeyClickIsAnEightHundredHertzToneOfSixtyMilliseconds) {
    PortOut(kSpeakerGatePort, 0x4C);
    TakePortAccesses();
    KeyClick();
    const std::vector<PortAccess> expected = {
        In(0x61, 0x4C),  Out(0x61, 0x4F), Out(0x43, 0xB6), Out(0x42, 0xD3),
        Out(0x42, 0x05), In(0x61, 0x4F),  Out(0x61, 0x4C),
    };
    EXPECT_EQ(TakePortAccesses(), expected);
    ASSERT_EQ(backend.Tones().size(), 2u);
    EXPECT_NEAR(backend.Tones()[0].hz, kClickHz, 1e-9);
    EXPECT_EQ(backend.Tones()[1].hz, 0.0);
    const double lengthMs = (backend.Tones()[1].at - backend.Tones()[0].at) * 1000.0;
    EXPECT_GE(lengthMs, 60.0 - 1e-9);
    EXPECT_LE(lengthMs, 70.0 + 1e-9) << "longer than the clock's step of 10 ms";
}

// How long the speaker sounds, and at what pitch, on the clock the tone waits on. The clock
// moves in steps of 10 ms, so a tone may last up to one step longer than asked.
TEST_F(ToneTest, TheSpeakerSoundsForTheDurationAndStops) {
    struct Case {
        unsigned hz, ms;
        double startMs;  // where on the clock the tone begins
        double sounds;
    };
    static const Case cases[] = {
        {800, 60, 0, kClickHz},  {800, 60, 4.5, kClickHz}, {200, 500, 0, kErrorHz},
        {200, 500, 7, kErrorHz}, {800, 0, 3, kClickHz},    {1000, 1, 0, 1193181.0 / 1193},
    };
    for (const Case& c : cases) {
        backend.SleepFor(c.startMs);
        const std::size_t from = backend.Tones().size();
        PlayTone(c.hz, c.ms);
        const std::string what = "PlayTone(" + std::to_string(c.hz) + ", " + std::to_string(c.ms) +
                                 ") at " + std::to_string(c.startMs);
        ASSERT_EQ(backend.Tones().size(), from + 2) << what;
        const auto& on = backend.Tones()[from];
        const auto& off = backend.Tones()[from + 1];
        EXPECT_NEAR(on.hz, c.sounds, 1e-9) << what;
        EXPECT_EQ(off.hz, 0.0) << what;
        const double lengthMs = (off.at - on.at) * 1000.0;
        EXPECT_GE(lengthMs, c.ms - 1e-9) << what;
        EXPECT_LE(lengthMs, c.ms + 10.0 + 1e-9) << what;
        // With no divisor left over, the next tone changes the speaker exactly twice too.
        ResetSpeakerPorts();
    }
}

TEST_F(ToneTest, ASilentToneTouchesNoPortAndStillWaits) {
    for (unsigned ms : {0u, 60u, 500u}) {
        const double start = backend.NowMs();
        PlayTone(0, ms);
        const double lengthMs = backend.NowMs() - start;
        EXPECT_GE(lengthMs, ms - 1e-9) << "PlayTone(0, " << ms << ")";
        EXPECT_LE(lengthMs, ms + 10.0 + 1e-9) << "PlayTone(0, " << ms << ")";
    }
    EXPECT_TRUE(TakePortAccesses().empty());
    EXPECT_TRUE(backend.Tones().empty());
}

TEST_F(ToneTest, AToneOfZeroLengthSwitchesOnAndOffAtOnce) {
    PlayTone(800, 0);
    ASSERT_EQ(backend.Tones().size(), 2u);
    EXPECT_EQ(backend.Tones()[0].at, backend.Tones()[1].at);
    EXPECT_EQ(backend.Tones()[1].hz, 0.0);
}

// A second tone opens the gate while the counter still holds the first tone's divisor, as on
// the PC: the old pitch sounds until the new divisor is complete.
TEST_F(ToneTest, ASecondToneStartsAtTheOldPitchUntilItsDivisorIsLoaded) {
    KeyClick();
    const std::size_t from = backend.Tones().size();
    PlayTone(200, 500);
    const std::vector<double> got = SpeakerSince(from);
    const std::vector<double> expected = {kClickHz, kErrorHz, 0.0};
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-9) << i;
    EXPECT_EQ(backend.Tones()[from].at, backend.Tones()[from + 1].at);
}

// The counter and gate on their own: which port writes make the speaker sound, and the
// backend hears only of changes.
TEST_F(ToneTest, TheSpeakerSoundsOnlyWithBothGateBitsAndACompleteDivisor) {
    struct Write {
        int port, value;
    };
    struct Case {
        const char* what;
        std::vector<Write> writes;
        std::vector<double> speaker;
    };
    const std::vector<Write> load800 = {{0x43, 0xB6}, {0x42, 0xD3}, {0x42, 0x05}};
    auto then = [](std::vector<Write> first, const std::vector<Write>& more) {
        first.insert(first.end(), more.begin(), more.end());
        return first;
    };
    const Case cases[] = {
        {"gate open, then the divisor byte by byte", then({{0x61, 3}}, load800), {kClickHz}},
        {"gate open, half a divisor", {{0x61, 3}, {0x43, 0xB6}, {0x42, 0xD3}}, {}},
        {"counter gate alone", then(load800, {{0x61, 0x01}}), {}},
        {"speaker data alone", then(load800, {{0x61, 0x02}}), {}},
        {"on, then off, other bits kept",
         then(load800, {{0x61, 0xFF}, {0x61, 0xFC}}),
         {kClickHz, 0.0}},
        {"the same divisor again", then(then({{0x61, 3}}, load800), load800), {kClickHz}},
        {"a gate write that changes nothing", then(load800, {{0x61, 3}, {0x61, 0x13}}), {kClickHz}},
        {"a new divisor while on",
         then(then(load800, {{0x61, 3}}), {{0x43, 0xB6}, {0x42, 0x4D}, {0x42, 0x17}}),
         {kClickHz, kErrorHz}},
        {"divisor 0 counts 65536",
         {{0x43, 0xB6}, {0x42, 0}, {0x42, 0}, {0x61, 3}},
         {1193181.0 / 65536}},
        {"low byte only", {{0x43, 0x96}, {0x42, 200}, {0x61, 3}}, {1193181.0 / 200}},
        {"high byte only", {{0x43, 0xA6}, {0x42, 0x10}, {0x61, 3}}, {1193181.0 / 0x1000}},
        {"a control word restarts the byte order",
         {{0x43, 0xB6}, {0x42, 0x11}, {0x43, 0xB6}, {0x42, 0xD3}, {0x42, 0x05}, {0x61, 3}},
         {kClickHz}},
        {"other counters and ports",
         then(then(load800, {{0x61, 3}}),
              {{0x43, 0x36}, {0x40, 0x12}, {0x41, 0x34}, {0x43, 0x76}, {0x60, 0xFF}}),
         {kClickHz}},
    };
    for (const Case& c : cases) {
        ResetSpeakerPorts();
        const std::size_t from = backend.Tones().size();
        for (const Write& w : c.writes) PortOut(w.port, w.value);
        const std::vector<double> got = SpeakerSince(from);
        ASSERT_EQ(got.size(), c.speaker.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i], c.speaker[i], 1e-9) << c.what << ", change " << i;
        }
        // Leave the speaker silent, so the next case starts from a quiet backend.
        PortOut(0x61, 0);
    }
}

TEST_F(ToneTest, TheGatePortReadsBackAndOtherPortsReadFF) {
    EXPECT_EQ(PortIn(0x61), 0);
    PortOut(0x61, 0x1A7);  // only the low 8 bits reach the port
    EXPECT_EQ(PortIn(0x61), 0xA7);
    for (int port : {0x40, 0x42, 0x43, 0x60, 0x3F8}) {
        PortOut(port, 0x12);
        EXPECT_EQ(PortIn(port), 0xFF) << port;
    }
    EXPECT_EQ(PortIn(0x61), 0xA7);
}

}  // namespace
}  // namespace zentrix
