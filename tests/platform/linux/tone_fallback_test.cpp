// The console tone takes over from ALSA whenever ALSA cannot play, even when the device
// takes long to say so. The sound thread is given a library whose device open fails after a
// wait, as a missing sound card in a virtual machine may do.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/linux/alsa_library.h"
#include "platform/linux/tone_output.h"

namespace zentrix {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds that opening the device takes before it fails.
std::atomic<int> failingOpenAfterMs{0};

int FailingOpen(snd_pcm_t** pcm, const char*, snd_pcm_stream_t, int) {
    std::this_thread::sleep_for(std::chrono::milliseconds(failingOpenAfterMs.load()));
    *pcm = nullptr;
    return -ENODEV;
}

// Nothing but the open: a device that never opens is asked nothing else.
const AlsaLibrary* LibraryWithFailingOpen() {
    static const AlsaLibrary library = [] {
        AlsaLibrary only{};
        only.snd_pcm_open = FailingOpen;
        return only;
    }();
    return &library;
}

// Stands in for the console's tone generator and keeps what it was asked to sound.
class RecordingTone : public ToneOutput {
  public:
    explicit RecordingTone(std::vector<double>& tones) : tones_(tones) {}
    void SetTone(double hz) override { tones_.push_back(hz); }

  private:
    std::vector<double>& tones_;
};

void WaitUntilFailed(const ToneOutput& tone, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!tone.Failed() && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(ToneFallbackTest, TheConsoleToneTakesOverWhenTheDeviceFailsLate) {
    failingOpenAfterMs = 300;
    std::vector<double> console;
    int opened = 0;
    auto alsa = OpenAlsaToneOutput(LibraryWithFailingOpen);
    ASSERT_NE(alsa, nullptr) << "the output is there at once, before the device answers";
    const ToneOutput& device = *alsa;
    auto tone = WithFallback(std::move(alsa), [&] {
        ++opened;
        return std::make_unique<RecordingTone>(console);
    });

    // A click while the device is still opening goes to the device: nothing is known yet.
    const auto start = Clock::now();
    tone->SetTone(800);
    tone->SetTone(0);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100)) << "the program waited";
    EXPECT_TRUE(console.empty());
    EXPECT_FALSE(device.Failed());

    WaitUntilFailed(device, std::chrono::seconds(3));
    ASSERT_TRUE(device.Failed());
    // Every tone from then on sounds on the console, which is opened once.
    tone->SetTone(800);
    tone->SetTone(0);
    tone->SetTone(200);
    tone->SetTone(0);
    EXPECT_EQ(console, (std::vector<double>{800, 0, 200, 0}));
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(tone->Failed());
}

// Away from the console there is nothing to fall back on: silence, and calls stay harmless.
TEST(ToneFallbackTest, WithoutASecondOutputAFailedDeviceIsSilent) {
    failingOpenAfterMs = 0;
    auto alsa = OpenAlsaToneOutput(LibraryWithFailingOpen);
    ASSERT_NE(alsa, nullptr);
    const ToneOutput& device = *alsa;
    auto tone = WithFallback(std::move(alsa), nullptr);
    WaitUntilFailed(device, std::chrono::seconds(3));
    ASSERT_TRUE(device.Failed());
    tone->SetTone(800);
    tone->SetTone(0);
    EXPECT_TRUE(tone->Failed());
}

// Where ALSA was not even tried, the console tone sounds from the first tone on.
TEST(ToneFallbackTest, WithoutAFirstOutputTheSecondPlaysAtOnce) {
    std::vector<double> console;
    auto tone = WithFallback(nullptr, [&] { return std::make_unique<RecordingTone>(console); });
    tone->SetTone(800);
    tone->SetTone(0);
    EXPECT_EQ(console, (std::vector<double>{800, 0}));
}

}  // namespace
}  // namespace zentrix
