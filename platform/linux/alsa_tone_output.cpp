// Tones through ALSA's default playback device, from a thread of its own.
//
// The program only posts tone changes with the time they happened. The sound thread owns the
// device (every ALSA call is made there) and lays the changes out on a timeline of sample
// frames that runs a few periods ahead of the clock, so each tone gets exactly the length it
// was given, even when the thread notices a change a little late. The stream runs only while
// there is something to play; after a while of silence it is stopped and the thread sleeps.
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/linux/alsa_library.h"
#include "platform/linux/tone_output.h"
#include "platform/whole_numbers.h"

namespace zentrix {
namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kPreferredRate = 48000;
constexpr unsigned kPeriodMicroseconds = 5000;
constexpr unsigned kBufferMicroseconds = 30000;
// How far the written stream runs ahead of the clock: the sound's latency, and the time the
// thread may be late without a gap.
constexpr std::int64_t kLeadPeriods = 3;
constexpr double kAmplitude = 0.25 * 32767.0;
// Silence this long stops the stream, so an idle program costs no processor time.
constexpr double kIdleSeconds = 1.0;
// Changes older than this when a slow device finally opens are not worth playing late.
constexpr auto kStaleAfter = std::chrono::milliseconds(200);
// How long closing waits for the last tone and the device.
constexpr auto kCloseLimit = std::chrono::seconds(1);
constexpr auto kPlayOutLimit = std::chrono::milliseconds(800);
constexpr int kDeviceWaitMs = 20;
constexpr int kStallLimit = 50;  // waits of kDeviceWaitMs without progress: the device is stuck
// Changes pile up only while the thread is stuck; then only the latest one matters.
constexpr std::size_t kQueueLimit = 256;

struct ToneChange {
    double hz;
    Clock::time_point at;
};

enum class DeviceState { kOpening, kWorking, kGone };

// What the program's thread and the sound thread share; every field is guarded by `mutex`,
// which neither side holds for more than a few instructions.
struct Mailbox {
    std::mutex mutex;
    std::condition_variable wake;     // the sound thread waits for changes or the close
    std::condition_variable settled;  // the program waits for the open or the end
    std::deque<ToneChange> changes;
    DeviceState device = DeviceState::kOpening;
    bool closing = false;
    bool finished = false;
};

// A tone change placed on the stream: from `frame` on, `hz` sounds.
struct Switch {
    std::int64_t frame;
    double hz;
};

// The device and the timeline; touched by the sound thread only.
struct Stream {
    const AlsaLibrary* alsa = nullptr;
    snd_pcm_t* pcm = nullptr;
    unsigned rate = kPreferredRate;
    unsigned channels = 1;
    std::int64_t period = 0;  // frames
    std::int64_t lead = 0;    // frames written ahead of the clock
    bool running = false;     // prepared and being fed

    Clock::time_point origin;  // the clock time that frame `lead` stands for
    std::int64_t written = 0;  // frames handed to the device since the start
    Clock::time_point nextWrite;
    std::deque<Switch> pending;  // placed, not yet written

    // The last change placed, so that the next one can keep a tone's length.
    std::int64_t lastFrame = 0;
    Clock::time_point lastAt;
    double lastHz = 0.0;

    double hz = 0.0;     // what the frames being written sound
    double phase = 0.0;  // in cycles, carried across changes of frequency
    std::int64_t silentSince = 0;
    std::vector<std::int16_t> samples;
};

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

Clock::duration Duration(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// The frame on which something that happens at `t` is played.
double FrameAt(const Stream& s, Clock::time_point t) {
    return Seconds(t - s.origin) * s.rate + static_cast<double>(s.lead);
}

int Configure(Stream& s) {
    // The parameter blocks' size is known to the library only.
    std::vector<unsigned char> hwSpace(s.alsa->snd_pcm_hw_params_sizeof());
    auto* hw = reinterpret_cast<snd_pcm_hw_params_t*>(hwSpace.data());
    int err = s.alsa->snd_pcm_hw_params_any(s.pcm, hw);
    if (err >= 0)
        err = s.alsa->snd_pcm_hw_params_set_access(s.pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED);
    if (err >= 0) err = s.alsa->snd_pcm_hw_params_set_format(s.pcm, hw, SND_PCM_FORMAT_S16_LE);
    unsigned channels = 1, rate = kPreferredRate;
    unsigned periodUs = kPeriodMicroseconds, bufferUs = kBufferMicroseconds;
    if (err >= 0) err = s.alsa->snd_pcm_hw_params_set_channels_near(s.pcm, hw, &channels);
    if (err >= 0) err = s.alsa->snd_pcm_hw_params_set_rate_near(s.pcm, hw, &rate, nullptr);
    if (err >= 0)
        err = s.alsa->snd_pcm_hw_params_set_period_time_near(s.pcm, hw, &periodUs, nullptr);
    if (err >= 0)
        err = s.alsa->snd_pcm_hw_params_set_buffer_time_near(s.pcm, hw, &bufferUs, nullptr);
    if (err >= 0) err = s.alsa->snd_pcm_hw_params(s.pcm, hw);
    if (err < 0) return err;

    snd_pcm_uframes_t period = 0, buffer = 0;
    s.alsa->snd_pcm_hw_params_get_period_size(hw, &period, nullptr);
    s.alsa->snd_pcm_hw_params_get_buffer_size(hw, &buffer);
    if (period == 0 || buffer < period || channels == 0 || rate == 0) return -EINVAL;
    s.rate = rate;
    s.channels = channels;
    s.period = static_cast<std::int64_t>(period);
    const auto frames = static_cast<std::int64_t>(buffer);
    s.lead = std::clamp(kLeadPeriods * s.period, s.period, std::max(s.period, frames - s.period));

    // Playback starts with the first period: with the whole buffer as the threshold, a tone
    // shorter than the buffer would never start.
    std::vector<unsigned char> swSpace(s.alsa->snd_pcm_sw_params_sizeof());
    auto* sw = reinterpret_cast<snd_pcm_sw_params_t*>(swSpace.data());
    err = s.alsa->snd_pcm_sw_params_current(s.pcm, sw);
    if (err >= 0) err = s.alsa->snd_pcm_sw_params_set_start_threshold(s.pcm, sw, period);
    if (err >= 0) err = s.alsa->snd_pcm_sw_params_set_avail_min(s.pcm, sw, period);
    if (err >= 0) err = s.alsa->snd_pcm_sw_params(s.pcm, sw);
    return err;
}

int OpenStream(Stream& s) {
    // Non-blocking, so a device that another program holds answers at once instead of waiting.
    int err = s.alsa->snd_pcm_open(&s.pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (err < 0) {
        s.pcm = nullptr;
        return err;
    }
    err = Configure(s);
    if (err < 0) {
        s.alsa->snd_pcm_close(s.pcm);
        s.pcm = nullptr;
    }
    return err;
}

// After an underrun the device starts again from nothing: the clock is set so that it gets
// its full lead again.
void Reanchor(Stream& s) {
    s.origin = Clock::now() - Duration(static_cast<double>(s.written) / s.rate);
}

int Recover(Stream& s, int err) {
    err = s.alsa->snd_pcm_recover(s.pcm, err, 1);
    if (err >= 0) Reanchor(s);
    return err;
}

int StartStream(Stream& s, Clock::time_point firstChange) {
    const int err = s.alsa->snd_pcm_prepare(s.pcm);
    if (err < 0) return err;
    s.origin = firstChange;
    s.written = 0;
    s.pending.clear();
    s.lastFrame = 0;
    s.lastHz = 0.0;
    s.hz = 0.0;
    s.silentSince = 0;
    s.nextWrite = Clock::now();
    s.running = true;
    return 0;
}

void Place(Stream& s, const ToneChange& change) {
    if (change.hz == s.lastHz) return;
    double frame = FrameAt(s, change.at);
    // A tone that started late still lasts as long as it was asked to.
    if (s.lastHz != 0.0) {
        frame = std::max(frame,
                         static_cast<double>(s.lastFrame) + Seconds(change.at - s.lastAt) * s.rate);
    }
    const std::int64_t at = std::max({RoundToInt64(frame), s.written, s.lastFrame});
    s.pending.push_back({at, change.hz});
    s.lastFrame = at;
    s.lastAt = change.at;
    s.lastHz = change.hz;
}

void Render(Stream& s, std::int64_t count) {
    s.samples.clear();
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t frame = s.written + i;
        while (!s.pending.empty() && s.pending.front().frame <= frame) {
            const double next = s.pending.front().hz;
            s.pending.pop_front();
            if (s.hz == 0.0 && next != 0.0) s.phase = 0.0;
            if (s.hz != 0.0 && next == 0.0) s.silentSince = frame;
            s.hz = next;
        }
        std::int16_t value = 0;
        if (s.hz != 0.0) {
            value = static_cast<std::int16_t>(s.phase < 0.5 ? kAmplitude : -kAmplitude);
            s.phase += s.hz / s.rate;
            s.phase -= static_cast<double>(FloorToInt64(s.phase));
        }
        s.samples.insert(s.samples.end(), s.channels, value);
    }
}

// Renders `count` frames and hands every one of them to the device.
int WriteFrames(Stream& s, std::int64_t count) {
    Render(s, count);
    const std::int16_t* data = s.samples.data();
    std::int64_t left = count;
    int stalls = 0;
    while (left > 0) {
        const snd_pcm_sframes_t n =
            s.alsa->snd_pcm_writei(s.pcm, data, static_cast<snd_pcm_uframes_t>(left));
        if (n > 0) {
            data += n * s.channels;
            left -= n;
            s.written += n;
            stalls = 0;
            continue;
        }
        if (n == 0 || n == -EAGAIN) {
            if (++stalls > kStallLimit) return -EIO;
            s.alsa->snd_pcm_wait(s.pcm, kDeviceWaitMs);
            continue;
        }
        const int err = Recover(s, static_cast<int>(n));
        if (err < 0) return err;
    }
    return 0;
}

std::int64_t Available(Stream& s) {
    snd_pcm_sframes_t avail = s.alsa->snd_pcm_avail_update(s.pcm);
    if (avail < 0) {
        const int err = Recover(s, static_cast<int>(avail));
        if (err < 0) return err;
        avail = s.alsa->snd_pcm_avail_update(s.pcm);
    }
    return avail;
}

// Writes what the clock says is due, up to and including the present frame, and decides when
// to come back. Nothing is written further ahead, so a change that comes in later finds its
// frame still ahead (or at most one frame behind), and a change that has just come in has its
// first frame written at once.
int Feed(Stream& s) {
    const auto now = Clock::now();
    const auto due = FloorToInt64(FrameAt(s, now)) + 1 - s.written;
    if (due > 0) {
        const std::int64_t avail = Available(s);
        if (avail < 0) return static_cast<int>(avail);
        const std::int64_t count = std::min(due, avail);
        if (count > 0) {
            const int err = WriteFrames(s, count);
            if (err < 0) return err;
        }
        if (count < due) {
            // The device is full (its clock runs slower than ours): look again in a period.
            s.nextWrite = now + Duration(static_cast<double>(s.period) / s.rate);
            return 0;
        }
    }
    // Come back when another period is due.
    s.nextWrite = s.origin + Duration(static_cast<double>(s.written + s.period - s.lead) / s.rate);
    return 0;
}

bool Idle(const Stream& s) {
    return s.hz == 0.0 && s.pending.empty() &&
           static_cast<double>(s.written - s.silentSince) >= kIdleSeconds * s.rate;
}

// Lets the last tone finish (a tone still wanted ends now), follows it with a period of
// silence and drains the device: dropping the stream instead would cut a short tone.
void PlayOut(Stream& s) {
    if (!s.running) return;
    if (s.lastHz != 0.0) Place(s, {0.0, Clock::now()});
    const std::int64_t end = std::max(s.written, s.lastFrame) + s.period;
    const auto deadline = Clock::now() + kPlayOutLimit;
    while (s.written < end && Clock::now() < deadline) {
        const std::int64_t avail = Available(s);
        if (avail < 0) return;
        if (avail == 0) {
            s.alsa->snd_pcm_wait(s.pcm, kDeviceWaitMs);
            continue;
        }
        if (WriteFrames(s, std::min(end - s.written, avail)) < 0) return;
    }
    s.alsa->snd_pcm_nonblock(s.pcm, 0);
    s.alsa->snd_pcm_drain(s.pcm);
}

// Changes that waited for a slow device: those from long ago fold into the tone that was
// sounding just before the cut, if any.
void DropStale(std::deque<ToneChange>& changes, Clock::time_point now) {
    const auto cut = now - kStaleAfter;
    double sounding = 0.0;
    std::size_t stale = 0;
    while (stale < changes.size() && changes[stale].at < cut) sounding = changes[stale++].hz;
    if (stale == 0) return;
    changes.erase(changes.begin(), changes.begin() + static_cast<std::ptrdiff_t>(stale));
    if (sounding != 0.0) changes.push_front({sounding, cut});
}

void Finish(Mailbox& box, DeviceState device) {
    {
        std::lock_guard lock(box.mutex);
        box.device = device;
        box.changes.clear();
        box.finished = true;
    }
    box.settled.notify_all();
}

void RunSoundThread(std::shared_ptr<Mailbox> box, AlsaLoader loadAlsa) {
    Stream s;
    s.alsa = loadAlsa();
    if (s.alsa == nullptr || OpenStream(s) < 0) {
        Finish(*box, DeviceState::kGone);
        return;
    }
    {
        std::lock_guard lock(box->mutex);
        box->device = DeviceState::kWorking;
    }
    box->settled.notify_all();

    std::deque<ToneChange> arrived;
    bool failed = false;
    for (;;) {
        bool closing = false;
        {
            std::unique_lock lock(box->mutex);
            const auto ready = [&] { return !box->changes.empty() || box->closing; };
            if (s.running) {
                box->wake.wait_until(lock, s.nextWrite, ready);
            } else {
                box->wake.wait(lock, ready);
            }
            arrived.swap(box->changes);
            closing = box->closing;
        }
        if (!s.running && !arrived.empty()) {
            DropStale(arrived, Clock::now());
            // Silence asked for while nothing sounds changes nothing.
            while (!arrived.empty() && arrived.front().hz == 0.0) arrived.pop_front();
            if (!arrived.empty() && StartStream(s, arrived.front().at) < 0) {
                failed = true;
                break;
            }
        }
        for (const ToneChange& change : arrived) Place(s, change);
        arrived.clear();
        if (closing) break;
        if (s.running && Feed(s) < 0) {
            failed = true;
            break;
        }
        if (s.running && Idle(s)) {
            // Everything still queued in the device is silence, so nothing is lost.
            s.alsa->snd_pcm_drop(s.pcm);
            s.running = false;
        }
    }
    if (!failed) PlayOut(s);
    s.alsa->snd_pcm_close(s.pcm);
    Finish(*box, failed ? DeviceState::kGone : DeviceState::kWorking);
}

class AlsaToneOutput : public ToneOutput {
  public:
    AlsaToneOutput(std::shared_ptr<Mailbox> box, std::thread thread)
        : box_(std::move(box)), thread_(std::move(thread)) {}

    ~AlsaToneOutput() override {
        bool finished;
        {
            std::unique_lock lock(box_->mutex);
            box_->closing = true;
            box_->wake.notify_all();
            finished = box_->settled.wait_for(lock, kCloseLimit, [&] { return box_->finished; });
        }
        // A device that hangs keeps its thread; the mailbox lives on with it.
        if (finished) {
            thread_.join();
        } else {
            thread_.detach();
        }
    }

    bool Failed() const override {
        std::lock_guard lock(box_->mutex);
        return box_->device == DeviceState::kGone;
    }

    void SetTone(double hz) override {
        const ToneChange change{hz, Clock::now()};
        {
            std::lock_guard lock(box_->mutex);
            if (box_->device == DeviceState::kGone || box_->finished) return;
            if (box_->changes.size() >= kQueueLimit) box_->changes.clear();
            box_->changes.push_back(change);
        }
        box_->wake.notify_one();
    }

  private:
    std::shared_ptr<Mailbox> box_;
    std::thread thread_;
};

// The sound thread must never take a signal meant for the program: it starts with all of
// them blocked.
std::thread StartSoundThread(std::shared_ptr<Mailbox> box, AlsaLoader loadAlsa) {
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    std::thread thread;
    try {
        thread = std::thread(RunSoundThread, std::move(box), loadAlsa);
    } catch (...) {
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        throw;
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return thread;
}

}  // namespace

std::unique_ptr<ToneOutput> OpenAlsaToneOutput() {
    return OpenAlsaToneOutput(LoadAlsaLibrary);
}

std::unique_ptr<ToneOutput> OpenAlsaToneOutput(AlsaLoader loadAlsa) {
    // The program never waits for the device: the thread opens it, and tones asked for
    // meanwhile wait in the mailbox.
    auto box = std::make_shared<Mailbox>();
    std::thread thread;
    try {
        thread = StartSoundThread(box, loadAlsa);
    } catch (const std::system_error&) {
        return nullptr;
    }
    return std::make_unique<AlsaToneOutput>(std::move(box), std::move(thread));
}

}  // namespace zentrix
