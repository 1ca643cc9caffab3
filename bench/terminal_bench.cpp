// The program on a real pseudo-terminal: what it costs the terminal and the machine.
//   BM_FirstFrame/24bit, /256   bytes of the first complete frame (mode sequences included)
//   BM_StartToFirstFrame        time from the start (fork) to the first complete frame, beside
//                               a static program, built here, that writes the same bytes, and
//                               a dynamic one that reads its locale and terminfo first
//   BM_PanelAndPointer/24bit, /256  bytes to hide the shortcut panel, and of pointer moves
//   BM_KeyPress                 bytes of one key press, and its time beyond the click
//   BM_PeakMemory               VmHWM after 1,000 and 10,000 button presses
//   BM_Idle                     CPU time and wake-ups over 10 s without input
//   BM_HangupCpu                CPU time after the terminal went away with SIGHUP blocked, and
//                               the time to the program's end
//   BM_Flood                    10 MB of random input: time to take it in, CPU, peak memory
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_table.h"
#include "tests/e2e/random_input.h"
#include "tests/e2e/zentrix_screen.h"

namespace zentrix::testing {
namespace {

namespace fs = std::filesystem;

PtyOptions BenchTerminal(bool trueColor = true) {
    PtyOptions options;
    options.env["TERM"] = "xterm-256color";
    options.env["COLORTERM"] = trueColor ? "truecolor" : "";
    options.env["LANG"] = "C.UTF-8";
    return options;
}

// Waits for the program's first complete frame; a benchmark whose program never draws one
// is skipped with an error instead of measuring nothing.
bool FirstFrameOrSkip(PtySession& session, benchmark::State& state) {
    if (session.WaitFor(FrameDrawn())) return true;
    state.SkipWithError("no complete first frame within 5 s");
    return false;
}

// The middle of a list of times.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_FirstFrame(benchmark::State& state, bool trueColor) {
    double bytes = 0;
    for (auto _ : state) {
        PtySession zentrix(ZentrixCommand(), BenchTerminal(trueColor));
        if (!FirstFrameOrSkip(zentrix, state)) return;
        bytes += static_cast<double>(zentrix.BytesReceived());
        state.SetIterationTime(zentrix.Reads().back().atMs / 1000.0);
    }
    bytes /= static_cast<double>(state.iterations());
    state.counters["first_frame_bytes"] = bytes;
    bench::Record(trueColor ? "first_frame_bytes_24bit" : "first_frame_bytes_256", bytes);
}
BENCHMARK_CAPTURE(BM_FirstFrame, 24bit, true)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstFrame, 256, false)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A program that writes `bytes` to its terminal in one write and then waits to be ended, as
// the calculator does; built with the system's C compiler. Static, it does nothing else. The
// dynamic one is the least a terminal program linked as the calculator is must do first:
// it is loaded with the C library and reads its locale and its terminal's description before
// it writes. Empty on failure.
std::string BuildFrameWriter(const std::string& bytes, const fs::path& folder, bool dynamic) {
    const std::string name = dynamic ? "frame_writer_dynamic" : "frame_writer";
    std::ofstream source(folder / (name + ".c"));
    source << "#include <locale.h>\n#include <stdlib.h>\n#include <term.h>\n#include <unistd.h>\n"
              "static const unsigned char frame[] = {";
    for (unsigned char byte : bytes) source << static_cast<int>(byte) << ',';
    source << "};\nint main(void) {\n";
    if (dynamic) {
        source << "    int error = 0;\n"
                  "    setlocale(LC_CTYPE, \"\");\n"
                  "    if (setupterm(getenv(\"TERM\"), 1, &error) != 0) return 1;\n";
    }
    source << "    const unsigned char* p = frame;\n"
              "    unsigned long left = sizeof frame;\n"
              "    while (left > 0) {\n"
              "        long n = write(1, p, left);\n"
              "        if (n <= 0) return 1;\n"
              "        p += n;\n"
              "        left -= (unsigned long)n;\n"
              "    }\n"
              "    for (;;) pause();\n"
              "}\n";
    source.close();
    const fs::path program = folder / name;
    // The terminal description's library as the calculator links it: its static archive.
    std::string command = std::string("cc ") + (dynamic ? "" : "-static ") + "-O2 -o '" +
                          program.string() + "' '" + (folder / (name + ".c")).string() + "'" +
                          (dynamic ? " -l:libtinfo.a" : "");
    if (std::system(command.c_str()) != 0) return "";
    return program.string();
}

// Milliseconds from the start to the complete first frame, or a negative value.
double TimeToFirstFrame(const std::vector<std::string>& argv) {
    PtySession session(argv, BenchTerminal());
    if (!session.WaitFor(FrameDrawn())) return -1;
    return session.Reads().back().atMs;
}

// The calculator and the static program take turns, so that both meet the same machine.
void BM_StartToFirstFrame(benchmark::State& state) {
    std::string frame;
    {
        PtySession zentrix(ZentrixCommand(), BenchTerminal());
        if (!FirstFrameOrSkip(zentrix, state)) return;
        frame = zentrix.Output();
    }
    char pattern[] = "/tmp/zentrix-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path folder = pattern;
    const std::string reference = BuildFrameWriter(frame, folder, false);
    const std::string dynamic = BuildFrameWriter(frame, folder, true);
    if (reference.empty() || dynamic.empty()) {
        fs::remove_all(folder);
        state.SkipWithError("the frame writers did not build (cc, libtinfo.a)");
        return;
    }
    std::vector<double> zentrixMs, referenceMs, dynamicMs;
    for (auto _ : state) {
        double own = TimeToFirstFrame(ZentrixCommand());
        double other = TimeToFirstFrame({reference});
        double least = TimeToFirstFrame({dynamic});
        if (own < 0 || other < 0 || least < 0) {
            state.SkipWithError("a first frame did not come");
            break;
        }
        zentrixMs.push_back(own);
        referenceMs.push_back(other);
        dynamicMs.push_back(least);
        state.SetIterationTime(own / 1000.0);
    }
    fs::remove_all(folder);
    if (zentrixMs.empty()) return;
    const double own = Median(zentrixMs), other = Median(referenceMs), least = Median(dynamicMs);
    state.counters["start_ms"] = own;
    state.counters["reference_ms"] = other;
    state.counters["ratio"] = own / other;
    state.counters["dynamic_ratio"] = least / other;
    bench::Record("start_ms", own);
    bench::Record("reference_ms", other);
    bench::Record("start_ratio", own / other);
    bench::Record("dynamic_writer_ratio", least / other);
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

// The bytes that `input` brings out of the program once it has settled.
std::size_t BytesFor(PtySession& session, std::string_view input) {
    std::size_t before = session.BytesReceived();
    session.Send(input);
    session.WaitQuiet(150);
    return session.BytesReceived() - before;
}

std::string MouseMove(int col, int row) {
    return "\x1b[<35;" + std::to_string(col) + ";" + std::to_string(row) + "M";
}

void BM_PanelAndPointer(benchmark::State& state, bool trueColor) {
    for (auto _ : state) {
        PtySession zentrix(ZentrixCommand(), BenchTerminal(trueColor));
        if (!FirstFrameOrSkip(zentrix, state)) return;
        zentrix.WaitQuiet(200);
        BytesFor(zentrix, kF1);
        const double hide = static_cast<double>(BytesFor(zentrix, kF1));

        // One cell at a time, as a mouse reports it: over blank cells, then onto the frame's
        // top line and inside it. The jumps to where each walk starts are not counted.
        struct Step {
            int col, row;
            bool blank;  // the pointer leaves a blank cell for a blank cell
        };
        static const Step kBlankPath[] = {
            {11, 3, true}, {11, 4, true}, {10, 4, true}, {10, 3, true}, {11, 3, true}};
        static const Step kFramePath[] = {{21, 4, true},  {22, 5, false}, {23, 5, false},
                                          {23, 6, false}, {24, 6, true},  {25, 6, true},
                                          {25, 5, false}};
        double blankMove = 0, glyphMove = 0;
        auto walk = [&](const auto& path) {
            for (const Step& step : path) {
                double bytes =
                    static_cast<double>(BytesFor(zentrix, MouseMove(step.col, step.row)));
                double& worst = step.blank ? blankMove : glyphMove;
                worst = std::max(worst, bytes);
            }
        };
        BytesFor(zentrix, MouseMove(10, 3));
        walk(kBlankPath);
        BytesFor(zentrix, MouseMove(20, 4));
        walk(kFramePath);
        state.counters["panel_hide_bytes"] = hide;
        state.counters["pointer_move_bytes"] = blankMove;
        state.counters["pointer_glyph_move_bytes"] = glyphMove;
        const std::string mode = trueColor ? "_24bit" : "_256";
        bench::Record("panel_hide_bytes" + mode, hide);
        bench::Record("pointer_move_bytes" + mode, blankMove);
        bench::Record("pointer_glyph_move_bytes" + mode, glyphMove);
    }
}
BENCHMARK_CAPTURE(BM_PanelAndPointer, 24bit, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PanelAndPointer, 256, false)->Iterations(1)->Unit(benchmark::kMillisecond);

// The "7" button drawn pressed (white on red).
bool SevenPressed(const VtermScreen& screen) {
    return ScreenCell(screen, 13, 31).bg.rgb == kRed;
}

// One key press with the sound on (the 60 ms click) or off (a 50 ms pause instead).
void BM_KeyPress(benchmark::State& state, bool soundOn) {
    PtySession zentrix(ZentrixCommand(), BenchTerminal());
    if (!FirstFrameOrSkip(zentrix, state)) return;
    if (!soundOn) zentrix.Send("s");
    zentrix.WaitQuiet(200);
    double bytes = 0, toPressed = 0, toShown = 0;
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
        zentrix.Send("7");
        const double sentMs = zentrix.SentAtMs();
        if (!zentrix.WaitFor(SevenPressed)) {
            state.SkipWithError("the button was not drawn pressed");
            return;
        }
        double pressedMs = zentrix.Reads().back().atMs;
        if (!zentrix.WaitFor(DisplayShows("7"))) {
            state.SkipWithError("the key did not reach the display");
            return;
        }
        double shownMs = zentrix.Reads().back().atMs;
        zentrix.WaitQuiet(200);
        bytes += static_cast<double>(zentrix.BytesReceived() - before);
        toPressed += pressedMs - sentMs;
        toShown += shownMs - sentMs;
        state.SetIterationTime((shownMs - sentMs) / 1000.0);
    }
    const double count = static_cast<double>(state.iterations());
    state.counters["key_bytes"] = bytes / count;
    state.counters["key_to_pressed_ms"] = toPressed / count;
    state.counters["key_ms"] = toShown / count;
    if (soundOn) {
        bench::Record("key_bytes", bytes / count);
        bench::Record("key_to_pressed_ms", toPressed / count);
    } else {
        bench::Record("key_beyond_pause_ms", toShown / count - 50.0);
    }
}
BENCHMARK_CAPTURE(BM_KeyPress, sound_on, true)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// A mean of more presses: a press that has to wait for another process's turn on the
// processor takes up to 3 ms, which alone would move a mean of ten by 0.3 ms.
BENCHMARK_CAPTURE(BM_KeyPress, sound_off, false)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A field of /proc/PID/status in kB (VmHWM, VmRSS), or a count; -1 when missing.
long StatusField(const std::string& path, const std::string& name) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
    }
    return -1;
}

long PeakKb(pid_t pid) {
    return StatusField("/proc/" + std::to_string(pid) + "/status", "VmHWM");
}

// Button presses by mouse, with the sound off so that a press costs no click: 7 + 7 = and
// 7 + 8 = in turns, each checked on the display before the next four go.
bool PressButtons(PtySession& zentrix, int presses) {
    auto click = [](int col, int row) {
        std::string at = std::to_string(col) + ";" + std::to_string(row);
        return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
    };
    const std::string seven = click(31, 13), eight = click(35, 13), plus = click(43, 14),
                      equals = click(43, 18);
    for (int done = 0; done < presses; done += 4) {
        bool second = done / 4 % 2 == 1;
        zentrix.Send(seven + plus + (second ? eight : seven) + equals);
        if (!zentrix.WaitFor(DisplayShows(second ? "15" : "14"), 2000)) return false;
    }
    return true;
}

// Without an audio device: a home without ALSA configuration and no sound server (on a
// machine with a card in /dev/snd, ALSA is still tried). With one: ALSA's null device, which
// opens and takes every sample, as a card would.
PtySession StartForMemory(bool audioDevice, const fs::path& emptyHome) {
    PtyOptions options = BenchTerminal();
    if (!audioDevice) {
        options.env["HOME"] = emptyHome.string();
        options.env["XDG_RUNTIME_DIR"] = "";
        options.env["XDG_CONFIG_HOME"] = "";
        options.env["PULSE_SERVER"] = "";
        options.env["ALSA_CONFIG_PATH"] = "";
    }
    return PtySession(ZentrixCommand(), options);
}

void BM_PeakMemory(benchmark::State& state) {
    char pattern[] = "/tmp/zentrix-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path home = pattern;
    for (auto _ : state) {
        for (bool device : {false, true}) {
            PtySession zentrix = StartForMemory(device, home);
            if (!zentrix.WaitFor(FrameDrawn())) {
                state.SkipWithError("no first frame");
                break;
            }
            zentrix.Send("s");  // sound off
            zentrix.WaitQuiet(300);
            if (!PressButtons(zentrix, 1000)) {
                state.SkipWithError("a press did not reach the display");
                break;
            }
            zentrix.WaitQuiet(100);
            const long after1000 = PeakKb(zentrix.Pid());
            if (device) {
                bench::Record("hwm_device_kb", static_cast<double>(after1000));
                state.counters["hwm_device_kb"] = static_cast<double>(after1000);
                continue;
            }
            if (!PressButtons(zentrix, 9000)) {
                state.SkipWithError("a press did not reach the display");
                break;
            }
            zentrix.WaitQuiet(100);
            const long after10000 = PeakKb(zentrix.Pid());
            bench::Record("hwm_1000_kb", static_cast<double>(after1000));
            bench::Record("hwm_growth_kb", static_cast<double>(after10000 - after1000));
            state.counters["hwm_1000_kb"] = static_cast<double>(after1000);
            state.counters["hwm_10000_kb"] = static_cast<double>(after10000);
        }
    }
    fs::remove_all(home);
}
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Time on a CPU in seconds, to the nanosecond (first field of /proc/PID/schedstat).
double ScheduledSeconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/schedstat");
    double ns = -1;
    file >> ns;
    return ns < 0 ? -1 : ns / 1e9;
}

// Context switches of every thread of the process: each time one of them woke up.
long ContextSwitches(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    long total = 0;
    std::error_code error;
    for (const auto& task : fs::directory_iterator(tasks, error)) {
        const std::string status = (task.path() / "status").string();
        total += StatusField(status, "voluntary_ctxt_switches") +
                 StatusField(status, "nonvoluntary_ctxt_switches");
    }
    return total;
}

void BM_Idle(benchmark::State& state) {
    constexpr double kIdleMs = 10000;
    for (auto _ : state) {
        PtySession zentrix(ZentrixCommand(), BenchTerminal());
        if (!FirstFrameOrSkip(zentrix, state)) return;
        zentrix.WaitQuiet(300);
        std::size_t bytesBefore = zentrix.BytesReceived();
        double cpuBefore = ProcessCpuSeconds(zentrix.Pid());
        long switchesBefore = ContextSwitches(zentrix.Pid());
        zentrix.Pump(kIdleMs);
        double cpu = ProcessCpuSeconds(zentrix.Pid()) - cpuBefore;
        long switches = ContextSwitches(zentrix.Pid()) - switchesBefore;
        state.SetIterationTime(kIdleMs / 1000.0);
        const double percent = cpu / (kIdleMs / 1000.0) * 100.0;
        const double perSecond = static_cast<double>(switches) / (kIdleMs / 1000.0);
        state.counters["idle_cpu_percent"] = percent;
        state.counters["idle_wakeups_per_s"] = perSecond;
        state.counters["idle_bytes"] = static_cast<double>(zentrix.BytesReceived() - bytesBefore);
        bench::Record("idle_cpu_percent", percent);
        bench::Record("idle_wakeups_per_s", perSecond);
    }
}
BENCHMARK(BM_Idle)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HangupCpu(benchmark::State& state) {
    constexpr double kWatchMs = 5000;
    for (auto _ : state) {
        PtyOptions options = BenchTerminal();
        options.blockedSignals = {SIGHUP};
        PtySession zentrix(ZentrixCommand(), options);
        if (!FirstFrameOrSkip(zentrix, state)) return;
        zentrix.WaitQuiet(300);
        double cpuBefore = ProcessCpuSeconds(zentrix.Pid());
        double closedMs = zentrix.ElapsedMs();
        zentrix.CloseTerminal();
        std::optional<int> status = zentrix.WaitExit(kWatchMs);
        double cpu = status ? *zentrix.CpuSecondsAtExit() : ProcessCpuSeconds(zentrix.Pid());
        state.SetIterationTime(kWatchMs / 1000.0);
        state.counters["hangup_cpu_percent"] = (cpu - cpuBefore) / (kWatchMs / 1000.0) * 100.0;
        state.counters["hangup_end_ms"] = status ? zentrix.ElapsedMs() - closedMs : -1;
        bench::Record("hangup_end_ms", status ? zentrix.ElapsedMs() - closedMs : -1);
    }
}
BENCHMARK(BM_HangupCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Flood(benchmark::State& state) {
    constexpr std::size_t kFloodBytes = 10 * 1024 * 1024;
    constexpr std::size_t kPiece = 64 * 1024;
    std::string flood = RandomInput(kFloodBytes, 20240611);
    for (auto _ : state) {
        PtySession zentrix(ZentrixCommand(), BenchTerminal());
        if (!FirstFrameOrSkip(zentrix, state)) return;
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
        bench::Record("flood_peak_kb", StatusMegabytes(zentrix.Pid(), "VmHWM") * 1024.0);
        state.counters["flood_rss_after_mb"] = StatusMegabytes(zentrix.Pid(), "VmRSS");
    }
}
BENCHMARK(BM_Flood)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zentrix::testing
