// The program on a real pseudo-terminal: what it costs the terminal and the machine.
//   first_frame_bytes  bytes written for the first complete frame (80 x 25, 24-bit colour)
//   first_frame_ms     time from the start (fork) to the last button of the first frame
//   key_bytes          bytes written for one key press ("7": pressed, click, released, display)
//   key_ms             time from the key to the digit on the display (includes the 60 ms click)
//   idle_cpu_percent   CPU time over 10 s without input, as a share of one core
//   hangup_cpu_percent CPU time over the 5 s after the terminal went away with SIGHUP blocked
//   hangup_end_ms      time from the hangup to the program's end (-1: still running after 5 s)
//   flood_drain_ms     time to take in 10 MB of random input sent as fast as it is read
//   flood_busy_ms      time from the start of the flood until the program rests again
//   flood_cpu_ms       CPU time the program spent on the flood
//   flood_peak_rss_mb  peak resident memory of the program after the flood (VmHWM)
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/e2e/random_input.h"
#include "tests/e2e/zentrix_screen.h"

namespace zentrix::testing {
namespace {

PtyOptions BenchTerminal() {
    PtyOptions options;
    options.env["TERM"] = "xterm-256color";
    options.env["COLORTERM"] = "truecolor";
    options.env["LANG"] = "C.UTF-8";
    return options;
}

void BM_FirstFrame(benchmark::State& state) {
    double bytes = 0, ms = 0, after = 0;
    for (auto _ : state) {
        PtySession zentrix(ZentrixCommand(), BenchTerminal());
        if (!zentrix.WaitFor(FrameDrawn())) {
            state.SkipWithError("no complete first frame within 5 s");
            return;
        }
        // The frame was complete with the last read that WaitFor took.
        double frameMs = zentrix.Reads().back().atMs;
        std::size_t frameBytes = zentrix.BytesReceived();
        zentrix.WaitQuiet(200);
        after += static_cast<double>(zentrix.BytesReceived() - frameBytes);
        bytes += static_cast<double>(frameBytes);
        ms += frameMs;
        state.SetIterationTime(frameMs / 1000.0);
    }
    state.counters["first_frame_bytes"] = bytes / static_cast<double>(state.iterations());
    state.counters["first_frame_ms"] = ms / static_cast<double>(state.iterations());
    // Output that still came once the frame was complete (should be none).
    state.counters["after_frame_bytes"] = after / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FirstFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_KeyPress(benchmark::State& state) {
    PtySession zentrix(ZentrixCommand(), BenchTerminal());
    if (!zentrix.WaitFor(FrameDrawn())) {
        state.SkipWithError("no first frame");
        return;
    }
    zentrix.WaitQuiet(200);
    double bytes = 0, ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        zentrix.Send(kDelete);
        bool cleared = zentrix.WaitFor(DisplayShows("0"));
        zentrix.WaitQuiet(200);
        state.ResumeTiming();
        if (!cleared) {
            state.SkipWithError("AC did not clear the display");
            return;
        }

        std::size_t before = zentrix.BytesReceived();
        double sentMs = zentrix.ElapsedMs();
        zentrix.Send("7");
        if (!zentrix.WaitFor(DisplayShows("7"))) {
            state.SkipWithError("the key did not reach the display");
            return;
        }
        double shownMs = zentrix.Reads().back().atMs;
        zentrix.WaitQuiet(200);
        bytes += static_cast<double>(zentrix.BytesReceived() - before);
        ms += shownMs - sentMs;
        state.SetIterationTime((shownMs - sentMs) / 1000.0);
    }
    state.counters["key_bytes"] = bytes / static_cast<double>(state.iterations());
    state.counters["key_ms"] = ms / static_cast<double>(state.iterations());
}
BENCHMARK(BM_KeyPress)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// Time on a CPU in seconds, to the nanosecond (first field of /proc/PID/schedstat).
double ScheduledSeconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/schedstat");
    double ns = -1;
    file >> ns;
    return ns < 0 ? -1 : ns / 1e9;
}

void BM_IdleCpu(benchmark::State& state) {
    constexpr double kIdleMs = 10000;
    for (auto _ : state) {
        PtySession zentrix(ZentrixCommand(), BenchTerminal());
        if (!zentrix.WaitFor(FrameDrawn())) {
            state.SkipWithError("no first frame");
            return;
        }
        zentrix.WaitQuiet(300);
        std::size_t bytesBefore = zentrix.BytesReceived();
        double cpuBefore = ProcessCpuSeconds(zentrix.Pid());
        double schedBefore = ScheduledSeconds(zentrix.Pid());
        zentrix.Pump(kIdleMs);
        double cpu = ProcessCpuSeconds(zentrix.Pid()) - cpuBefore;
        double sched = ScheduledSeconds(zentrix.Pid()) - schedBefore;
        state.SetIterationTime(kIdleMs / 1000.0);
        state.counters["idle_cpu_percent"] = cpu / (kIdleMs / 1000.0) * 100.0;
        if (schedBefore >= 0) {
            state.counters["idle_sched_percent"] = sched / (kIdleMs / 1000.0) * 100.0;
        }
        state.counters["idle_bytes"] = static_cast<double>(zentrix.BytesReceived() - bytesBefore);
    }
}
BENCHMARK(BM_IdleCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HangupCpu(benchmark::State& state) {
    constexpr double kWatchMs = 5000;
    for (auto _ : state) {
        PtyOptions options = BenchTerminal();
        options.blockedSignals = {SIGHUP};
        PtySession zentrix(ZentrixCommand(), options);
        if (!zentrix.WaitFor(FrameDrawn())) {
            state.SkipWithError("no first frame");
            return;
        }
        zentrix.WaitQuiet(300);
        double cpuBefore = ProcessCpuSeconds(zentrix.Pid());
        double closedMs = zentrix.ElapsedMs();
        zentrix.CloseTerminal();
        std::optional<int> status = zentrix.WaitExit(kWatchMs);
        double cpu = status ? *zentrix.CpuSecondsAtExit() : ProcessCpuSeconds(zentrix.Pid());
        state.SetIterationTime(kWatchMs / 1000.0);
        state.counters["hangup_cpu_percent"] = (cpu - cpuBefore) / (kWatchMs / 1000.0) * 100.0;
        state.counters["hangup_end_ms"] = status ? zentrix.ElapsedMs() - closedMs : -1;
    }
}
BENCHMARK(BM_HangupCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A field of /proc/PID/status in megabytes (VmHWM, VmRSS).
double StatusMegabytes(pid_t pid, const std::string& field) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(file, line)) {
        if (line.starts_with(field + ":")) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    return -1;
}

void BM_Flood(benchmark::State& state) {
    constexpr std::size_t kFloodBytes = 10 * 1024 * 1024;
    constexpr std::size_t kPiece = 64 * 1024;
    std::string flood = RandomInput(kFloodBytes, 20240611);
    for (auto _ : state) {
        PtySession zentrix(ZentrixCommand(), BenchTerminal());
        if (!zentrix.WaitFor(FrameDrawn())) {
            state.SkipWithError("no first frame");
            return;
        }
        zentrix.WaitQuiet(300);
        double startRss = StatusMegabytes(zentrix.Pid(), "VmHWM");
        double cpuBefore = ProcessCpuSeconds(zentrix.Pid());
        double startMs = zentrix.ElapsedMs();
        double start = MonotonicSeconds();
        for (std::size_t at = 0; at < flood.size();) {
            std::size_t end = std::min(flood.size(), at + kPiece);
            while (end < flood.size() && flood[end - 1] == '\x1b') ++end;  // ESC [ together
            zentrix.Send(std::string_view(flood).substr(at, end - at));
            at = end;
        }
        zentrix.Send(kFloodEnd);
        double drainMs = (MonotonicSeconds() - start) * 1000.0;
        // Resting: less than 1 ms on a CPU in 100 ms.
        double busyMs = -1;
        for (double last = ScheduledSeconds(zentrix.Pid());
             zentrix.ElapsedMs() - startMs < 60000;) {
            zentrix.Pump(100);
            double now = ScheduledSeconds(zentrix.Pid());
            if (now - last < 0.001) {
                busyMs = zentrix.ElapsedMs() - 100 - startMs;
                break;
            }
            last = now;
        }
        double cpuMs = (ProcessCpuSeconds(zentrix.Pid()) - cpuBefore) * 1000.0;
        // An error message (about 2 s) may still be running and would swallow keys.
        zentrix.WaitQuiet(2200, 60000);
        zentrix.Send(kDelete);
        if (!zentrix.WaitFor(DisplayShows("0"), 10000)) {
            state.SkipWithError("no answer after the flood");
            return;
        }
        state.SetIterationTime(drainMs / 1000.0);
        state.counters["flood_drain_ms"] = drainMs;
        state.counters["flood_busy_ms"] = busyMs;
        state.counters["flood_cpu_ms"] = cpuMs;
        state.counters["flood_start_rss_mb"] = startRss;
        state.counters["flood_peak_rss_mb"] = StatusMegabytes(zentrix.Pid(), "VmHWM");
        state.counters["flood_rss_after_mb"] = StatusMegabytes(zentrix.Pid(), "VmRSS");
    }
}
BENCHMARK(BM_Flood)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zentrix::testing
