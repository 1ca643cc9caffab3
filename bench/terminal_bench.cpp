// The program on a real pseudo-terminal: what it costs the terminal and the machine.
//   first_frame_bytes  bytes written for the first complete frame (80 x 25, 24-bit colour)
//   first_frame_ms     time from the start (fork) to the last button of the first frame
//   key_bytes          bytes written for one key press ("7": pressed, click, released, display)
//   key_ms             time from the key to the digit on the display (includes the 60 ms click)
//   idle_cpu_percent   CPU time over 10 s without input, as a share of one core
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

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

// utime + stime of a process, in seconds (fields 14 and 15 of /proc/PID/stat).
double CpuSeconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::size_t close = text.rfind(')');  // the command name may hold spaces
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    // Field 3 (state) is the first after the name; utime and stime are fields 14 and 15.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14) utime = std::stol(field);
        if (index == 15) stime = std::stol(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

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
        double cpuBefore = CpuSeconds(zentrix.Pid());
        double schedBefore = ScheduledSeconds(zentrix.Pid());
        zentrix.Pump(kIdleMs);
        double cpu = CpuSeconds(zentrix.Pid()) - cpuBefore;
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

}  // namespace
}  // namespace zentrix::testing
