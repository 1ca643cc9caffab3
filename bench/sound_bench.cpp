// How soon a tone reaches the audio device: the time from SetTone to the write that carries
// the tone's first sample. ALSA's default device is pointed at its file plugin in a temporary
// home, and the output is given ALSA's library with a write of this program's own in front of
// ALSA's, to see every write the output makes (the file itself would show the samples only a
// buffer later).
#include <alsa/asoundlib.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "bench/bench_table.h"
#include "platform/linux/alsa_library.h"
#include "platform/linux/tone_output.h"

namespace {

using Clock = std::chrono::steady_clock;

// The time of the first write with sound in it since the last Arm(); 0 while none came.
std::atomic<std::int64_t> firstSoundAt{0};
std::atomic<bool> armed{false};

void Arm() {
    firstSoundAt = 0;
    armed = true;
}

std::int64_t Ticks(Clock::time_point t) {
    return t.time_since_epoch().count();
}

decltype(&snd_pcm_writei) alsaWrite = nullptr;

snd_pcm_sframes_t WatchedWrite(snd_pcm_t* pcm, const void* buffer, snd_pcm_uframes_t size) {
    if (armed) {
        const auto* samples = static_cast<const std::int16_t*>(buffer);
        const auto count = static_cast<std::size_t>(
                               snd_pcm_frames_to_bytes(pcm, static_cast<snd_pcm_sframes_t>(size))) /
                           sizeof(std::int16_t);
        if (std::any_of(samples, samples + count, [](std::int16_t s) { return s != 0; })) {
            firstSoundAt = Ticks(Clock::now());
            armed = false;
        }
    }
    return alsaWrite(pcm, buffer, size);
}

// ALSA's own library, with the write watched.
const zentrix::AlsaLibrary* WatchedAlsa() {
    static const zentrix::AlsaLibrary* library = [] {
        static zentrix::AlsaLibrary watched;
        const zentrix::AlsaLibrary* alsa = zentrix::LoadAlsaLibrary();
        if (alsa == nullptr) return alsa;
        watched = *alsa;
        alsaWrite = alsa->snd_pcm_writei;
        watched.snd_pcm_writei = WatchedWrite;
        return static_cast<const zentrix::AlsaLibrary*>(&watched);
    }();
    return library;
}

namespace fs = std::filesystem;

// ALSA's default device as a raw file in a temporary home, for as long as this lives.
class FileDevice {
  public:
    FileDevice() {
        char pattern[] = "/tmp/zentrix-bench-XXXXXX";
        home_ = mkdtemp(pattern) ? pattern : "";
        std::ofstream(home_ / ".asoundrc")
            << "pcm.!default { type file slave.pcm \"null\" file \"" << (home_ / "out.raw").string()
            << "\" format \"raw\" }\n";
        const char* home = std::getenv("HOME");
        oldHome_ = home ? home : "";
        setenv("HOME", home_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home_ / ".config").c_str(), 1);
        snd_config_update_free_global();
        output_ = zentrix::OpenAlsaToneOutput(WatchedAlsa);
    }
    ~FileDevice() {
        output_.reset();
        setenv("HOME", oldHome_.c_str(), 1);
        snd_config_update_free_global();
        fs::remove_all(home_);
    }
    zentrix::ToneOutput* Output() { return output_.get(); }

  private:
    fs::path home_;
    std::string oldHome_;
    std::unique_ptr<zentrix::ToneOutput> output_;
};

// One click: the delay in seconds from SetTone to the write of its first sample, or a
// negative value when no sound came within a second.
double ClickDelay(zentrix::ToneOutput& out) {
    Arm();
    const auto start = Clock::now();
    out.SetTone(800);
    while (firstSoundAt == 0 && Clock::now() - start < std::chrono::seconds(1)) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    const std::int64_t at = firstSoundAt;
    armed = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    out.SetTone(0);
    if (at == 0) return -1.0;
    return std::chrono::duration<double>(Clock::duration(at - Ticks(start))).count();
}

double worstClick = 0.0;

void RunClicks(benchmark::State& state, std::chrono::milliseconds pause) {
    FileDevice device;
    if (!device.Output()) {
        state.SkipWithError("the file device did not open");
        return;
    }
    double worst = 0.0;
    for (auto _ : state) {
        std::this_thread::sleep_for(pause);
        const double delay = ClickDelay(*device.Output());
        if (delay < 0) {
            state.SkipWithError("no sound reached the device");
            return;
        }
        worst = std::max(worst, delay);
        state.SetIterationTime(delay);
    }
    state.counters["worst_ms"] = worst * 1000.0;
    worstClick = std::max(worstClick, worst * 1000.0);
    zentrix::bench::Record("click_to_sample_ms", worstClick);
}

// Clicks 100 ms apart, as when keys are typed: the stream is running.
void BM_ClickReachesRunningDevice(benchmark::State& state) {
    RunClicks(state, std::chrono::milliseconds(100));
}
BENCHMARK(BM_ClickReachesRunningDevice)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

// Clicks after a pause long enough for the output to stop its stream and sleep.
void BM_ClickReachesIdleDevice(benchmark::State& state) {
    RunClicks(state, std::chrono::milliseconds(1300));
}
BENCHMARK(BM_ClickReachesIdleDevice)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
