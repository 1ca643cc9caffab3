// `make bench`: runs every benchmark, then prints the one table of figures and targets.
// The benchmarks' own reports are left out (ZENTRIX_BENCH_DETAILS=1 prints them as well);
// each figure's benchmark says how it is measured.
#include "bench/bench_table.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zentrix::bench {
namespace {

// A function-local static is built on first use, so Record works from any benchmark at any time.
// One entry is kept per figure name, and a later Record overwrites an earlier one.
std::map<std::string, double>& Figures() {
    static std::map<std::string, double> figures;
    return figures;
}

// A figure never recorded gives nullopt, which PrintTable shows as "not run".
std::optional<double> Figure(const std::string& key) {
    auto it = Figures().find(key);
    if (it == Figures().end()) return std::nullopt;
    return it->second;
}

// One line of the printed table: the figure's name, the key it was recorded under, its unit, its
// target and the number of decimals used for both values.
struct Row {
    const char* what;
    const char* key;
    const char* unit;
    double target;
    bool atMost;  // the figure must not exceed the target (else: not fall below it)
    int decimals;
};

// Rows are printed in this order. A target of 0 is shown only on rows that are not informational.
// For hwm_growth_kb and idle_wakeups_per_s this means the figure must be 0 (up to the tolerance)
// to hold.
constexpr Row kRows[] = {
    {"bytes of the first frame, 80 x 25, 24-bit colour", "first_frame_bytes_24bit", "bytes", 1100,
     true, 0},
    {"bytes of the first frame, 80 x 25, 256 colours", "first_frame_bytes_256", "bytes", 1100, true,
     0},
    {"bytes to hide the shortcut panel, 24-bit colour", "panel_hide_bytes_24bit", "bytes", 250,
     true, 0},
    {"bytes to hide the shortcut panel, 256 colours", "panel_hide_bytes_256", "bytes", 250, true,
     0},
    {"bytes of a one-cell pointer move over blank cells, 24-bit colour (worst)",
     "pointer_move_bytes_24bit", "bytes", 40, true, 0},
    {"bytes of a one-cell pointer move over blank cells, 256 colours (worst)",
     "pointer_move_bytes_256", "bytes", 40, true, 0},
    {"bytes of a one-cell pointer move onto or along the frame, 24-bit colour (worst)",
     "pointer_glyph_move_bytes_24bit", "bytes", 40, true, 0},
    {"bytes of a one-cell pointer move onto or along the frame, 256 colours (worst)",
     "pointer_glyph_move_bytes_256", "bytes", 40, true, 0},
    {"bytes of a key press (\"7\": pressed, click, released, shown)", "key_bytes", "bytes", 130,
     true, 0},
    {"start to first complete frame, median", "start_ms", "ms", 0, true, 2},
    {"  the same bytes from a static program, median", "reference_ms", "ms", 0, true, 2},
    {"  start to first frame against the static program", "start_ratio", "times", 1.4, true, 2},
    {"  the same for a dynamic program that only reads its locale and terminfo first",
     "dynamic_writer_ratio", "times", 0, true, 2},
    {"peak memory (VmHWM) after 1,000 presses, no audio device", "hwm_1000_kb", "kB", 3584, true,
     0},
    {"  growth of VmHWM from 1,000 to 10,000 presses", "hwm_growth_kb", "kB", 0, true, 0},
    {"  VmHWM after 1,000 presses with ALSA's null device open", "hwm_device_kb", "kB", 0, true, 0},
    {"idle CPU over 10 s", "idle_cpu_percent", "% of a core", 0.5, true, 3},
    {"idle wake-ups (context switches of all threads)", "idle_wakeups_per_s", "per s", 0, true, 2},
    {"key to the pressed button on screen (before the click), mean", "key_to_pressed_ms", "ms", 0.5,
     true, 2},
    {"key to screen beyond the click (sound off: its 50 ms pause), mean", "key_beyond_pause_ms",
     "ms", 0.5, true, 2},
    {"end after the terminal went away (SIGHUP blocked)", "hangup_end_ms", "ms", 0, true, 1},
    {"peak memory (VmHWM) after 10 MB of random input", "flood_peak_kb", "kB", 0, true, 0},
    {"Compute against the bare MPFR work, worst operation", "compute_ratio", "times", 1.25, true,
     3},
    {"click to its first sample at the audio device, worst", "click_to_sample_ms", "ms", 15, true,
     3},
};

// Rows without a target of their own (shown for the figures beside them).
bool Informational(const Row& row) {
    // The key is copied into a std::string so that == compares text; comparing two const char*
    // values would compare pointers.
    std::string key = row.key;
    return key == "start_ms" || key == "reference_ms" || key == "dynamic_writer_ratio" ||
           key == "hwm_device_kb" || key == "hangup_end_ms" || key == "flood_peak_kb";
}

// Keeps Google Benchmark's own report quiet: the table is the report.
class QuietReporter : public benchmark::BenchmarkReporter {
  public:
    // Returning true lets the runs go ahead without printing the context header.
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Only failures are reported, on standard error, so a failing benchmark is still
            // noticed. If it recorded nothing, its row reads "not run".
            if (run.error_occurred) {
                std::fprintf(stderr, "%s: %s\n", run.benchmark_name().c_str(),
                             run.error_message.c_str());
            }
        }
    }
};

void PrintTable() {
    std::printf("| figure | measured | target | holds |\n|---|---|---|---|\n");
    for (const Row& row : kRows) {
        std::optional<double> value = Figure(row.key);
        // The defaults for a figure that was never recorded. Informational rows keep target and
        // holds empty.
        std::string measured = "not run", target = "", holds = "";
        if (value) {
            char text[64];
            // For example, decimals 2, a value of 1.234 and the unit "ms" give "1.23 ms".
            std::snprintf(text, sizeof text, "%.*f %s", row.decimals, *value, row.unit);
            measured = text;
        }
        if (!Informational(row)) {
            char text[64];
            std::snprintf(text, sizeof text, "%s %.*f", row.atMost ? "<=" : ">=", row.decimals,
                          row.target);
            target = text;
            if (value) {
                // The 1e-9 slack lets a figure equal to its target up to rounding still hold. For
                // example, a target of 0 accepts a measured 0.0.
                bool ok = row.atMost ? *value <= row.target + 1e-9 : *value >= row.target - 1e-9;
                holds = ok ? "yes" : "NO";
            }
        }
        std::printf("| %s | %s | %s | %s |\n", row.what, measured.c_str(), target.c_str(),
                    holds.c_str());
    }
}

}  // namespace

void Record(const std::string& key, double value) {
    Figures()[key] = value;
}

}  // namespace zentrix::bench

int main(int argc, char** argv) {
    // Initialize removes Google Benchmark's own flags from argc and argv. Anything left over is
    // reported, and the program exits with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const char* details = std::getenv("ZENTRIX_BENCH_DETAILS");
    // Only a value whose first character is '1' turns on the benchmarks' own reports.
    if (details != nullptr && *details == '1') {
        benchmark::RunSpecifiedBenchmarks();
    } else {
        zentrix::bench::QuietReporter quiet;
        benchmark::RunSpecifiedBenchmarks(&quiet);
    }
    benchmark::Shutdown();
    // The table is printed last, once every benchmark has run and recorded its figures.
    zentrix::bench::PrintTable();
}
