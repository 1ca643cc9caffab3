// The ALSA tone output against ALSA's own file plugin: the default device is pointed at a
// raw file in a temporary home, and what was written there is measured.
#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/tone_output.h"
#include "tests/support/sound_capture.h"

namespace zentrix {
namespace {

using testing::FindSegments;
using testing::kRate;
using testing::ReadSamples;
using testing::Segment;

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

class AlsaToneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/zentrix-alsa-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        oldHome_ = EnvOrEmpty("HOME");
        oldXdg_ = EnvOrEmpty("XDG_CONFIG_HOME");
        setenv("HOME", home_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home_ / ".config").c_str(), 1);
    }

    void TearDown() override {
        setenv("HOME", oldHome_.c_str(), 1);
        if (oldXdg_.empty()) {
            unsetenv("XDG_CONFIG_HOME");
        } else {
            setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
        }
        snd_config_update_free_global();
        fs::remove_all(home_);
    }

    // ALSA reads its configuration once per process, so it is dropped after writing a new one.
    void UseDefaultDevice(const std::string& definition) {
        std::ofstream(home_ / ".asoundrc") << "pcm.!default " << definition << "\n";
        snd_config_update_free_global();
    }

    fs::path UseFileDevice() {
        fs::path out = home_ / "out.raw";
        UseDefaultDevice("{ type file slave.pcm \"null\" file \"" + out.string() +
                         "\" format \"raw\" }");
        return out;
    }

    // Sounds hz for at least ms milliseconds of the real clock; returns how long the tone was
    // held at most (from before the first SetTone to after the second).
    static double Play(ToneOutput& out, double hz, int ms) {
        const auto start = Clock::now();
        out.SetTone(hz);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        out.SetTone(0);
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    fs::path home_;
    std::string oldHome_, oldXdg_;
};

TEST_F(AlsaToneTest, TonesReachTheDeviceWithTheirPitchAndLength) {
    const fs::path out = UseFileDevice();
    struct Tone {
        double hz;
        int ms;
    };
    static const Tone kTones[] = {{800, 60}, {200, 500}};
    std::vector<double> heldMs;
    {
        auto output = OpenAlsaToneOutput();
        ASSERT_NE(output, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (const Tone& tone : kTones) {
            heldMs.push_back(Play(*output, tone.hz, tone.ms));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    const std::vector<Segment> segments = FindSegments(ReadSamples(out));
    ASSERT_EQ(segments.size(), std::size(kTones));
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Segment& got = segments[i];
        SCOPED_TRACE(::testing::Message() << kTones[i].hz << " Hz for " << kTones[i].ms
                                          << " ms (held " << heldMs[i] << " ms)");
        EXPECT_NEAR(got.hz, kTones[i].hz, kTones[i].hz * 0.02);
        // Never shorter than asked, and never longer than the program held it (the test's own
        // sleep, usually within a millisecond of what was asked; more on a busy machine).
        EXPECT_GE(got.Ms(), kTones[i].ms);
        EXPECT_LE(got.Ms(), heldMs[i] + 0.5);
    }
    // The 100 ms pause between the tones is silence of about that length.
    const std::size_t gap = segments[1].first - (segments[0].first + segments[0].length);
    EXPECT_NEAR(gap * 1000.0 / kRate, 100.0, 25.0);
}

TEST_F(AlsaToneTest, ATonePendingAtCloseStillPlaysInFull) {
    const fs::path out = UseFileDevice();
    {
        auto output = OpenAlsaToneOutput();
        ASSERT_NE(output, nullptr);
        // Closed right after the tone: its end is still ahead in the stream.
        Play(*output, 800, 60);
    }
    const std::vector<Segment> segments = FindSegments(ReadSamples(out));
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_GE(segments[0].Ms(), 60.0);
    EXPECT_NEAR(segments[0].hz, 800.0, 16.0);
}

TEST_F(AlsaToneTest, StopsWritingWhenIdleAndResumesForTheNextTone) {
    const fs::path out = UseFileDevice();
    auto output = OpenAlsaToneOutput();
    ASSERT_NE(output, nullptr);
    Play(*output, 800, 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1600));
    const auto idleSize = fs::file_size(out);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(fs::file_size(out), idleSize) << "the stream kept running while idle";

    const double heldMs = Play(*output, 200, 100);
    output.reset();
    const std::vector<Segment> segments = FindSegments(ReadSamples(out));
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_NEAR(segments[1].hz, 200.0, 4.0);
    EXPECT_GE(segments[1].Ms(), 100.0);
    EXPECT_LE(segments[1].Ms(), heldMs + 0.5);
}

// A missing device is learnt by the sound thread, not waited for by the program.
TEST_F(AlsaToneTest, NoDeviceIsReportedAsFailed) {
    UseDefaultDevice("{ type hw card 31 }");
    auto output = OpenAlsaToneOutput();
    ASSERT_NE(output, nullptr);
    const auto deadline = Clock::now() + std::chrono::seconds(3);
    while (!output->Failed() && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(output->Failed());
    output->SetTone(800);  // harmless
    output->SetTone(0);
}

// A device that opens but fails once sound is written: the output goes silent, and the
// program's calls neither block nor crash.
TEST_F(AlsaToneTest, ADeviceThatFailsLeavesSetToneHarmless) {
    const fs::path out = home_ / "missing-folder" / "out.raw";
    UseDefaultDevice("{ type file slave.pcm \"null\" file \"" + out.string() +
                     "\" format \"raw\" }");
    auto output = OpenAlsaToneOutput();
    ASSERT_NE(output, nullptr);
    double slowestMs = 0.0;
    for (int i = 0; i < 40; ++i) {
        const auto start = Clock::now();
        output->SetTone(i % 2 ? 0.0 : 800.0);
        slowestMs = std::max(
            slowestMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Not a speed figure: a call that waited on the failing device would take far longer.
    EXPECT_LT(slowestMs, 100.0);
}

}  // namespace
}  // namespace zentrix
