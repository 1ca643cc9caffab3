// The cost of one Compute call against the bare MPFR work it must do anyway: read both operands
// from text, perform the operation, write 60 digits. BM_Compute/<op> and BM_BareMpfr/<op> form
// pairs; BM_Ratio/<op> runs both in alternating batches and reports compute_ns, bare_ns and their
// ratio in thread CPU time, so that neither drift nor other load on the machine enters the ratio.
#include <benchmark/benchmark.h>
#include <mpfr.h>

#include <time.h>

#include <algorithm>
#include <map>
#include <string>

#include "bench/bench_table.h"
#include "core/engine/engine.h"

namespace zentrix {
namespace {

struct EngineCase {
    const char* name;
    const char* first;
    const char* second;
    const char* operation;
};

// Operands as a user would type them.
constexpr EngineCase kCases[] = {
    {"add", "1234.5678", "98.76", "+"},
    {"div", "1", "3", "/"},
    {"sqr", "2", "0", "SQR"},
    {"fact", "20", "0", "x!"},
    {"pow", "2", "10", "^"},
    {"mod", "12345678901", "97", "MOD"},
    {"cmp", "2", "10", "CMP"},
};

// Numbers of the bare work, set up once.
struct BareNumbers {
    mpfr_t r, a, b;
    BareNumbers() {
        mpfr_init2(r, 256);
        mpfr_init2(a, 256);
        mpfr_init2(b, 256);
    }
    ~BareNumbers() {
        mpfr_clear(r);
        mpfr_clear(a);
        mpfr_clear(b);
    }
};

void BareOperation(BareNumbers& n, const char* operation) {
    const std::string_view op = operation;
    if (op == "+") mpfr_add(n.r, n.a, n.b, MPFR_RNDN);
    if (op == "/") mpfr_div(n.r, n.a, n.b, MPFR_RNDN);
    if (op == "SQR") mpfr_sqrt(n.r, n.a, MPFR_RNDN);
    if (op == "x!") mpfr_fac_ui(n.r, mpfr_get_ui(n.a, MPFR_RNDN), MPFR_RNDN);
    if (op == "^") mpfr_pow(n.r, n.a, n.b, MPFR_RNDN);
    if (op == "MOD") mpfr_remainder(n.r, n.a, n.b, MPFR_RNDN);
    if (op == "CMP") mpfr_set_si(n.r, mpfr_cmp(n.a, n.b), MPFR_RNDN);
}

void BareWork(BareNumbers& n, const EngineCase& c) {
    mpfr_set_str(n.a, c.first, 10, MPFR_RNDN);
    mpfr_set_str(n.b, c.second, 10, MPFR_RNDN);
    BareOperation(n, c.operation);
    char digits[62];
    mpfr_exp_t exponent;
    mpfr_get_str(digits, &exponent, 10, 60, n.r, MPFR_RNDN);
    benchmark::DoNotOptimize(digits);
    benchmark::DoNotOptimize(exponent);
}

void BM_Compute(benchmark::State& state, const EngineCase& c) {
    for (auto _ : state) benchmark::DoNotOptimize(Compute(c.first, c.second, c.operation));
}

void BM_BareMpfr(benchmark::State& state, const EngineCase& c) {
    BareNumbers numbers;
    for (auto _ : state) BareWork(numbers, c);
}

double ThreadCpuNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// The ratio of each operation's latest run. The benchmark library calls a benchmark several
// times with growing iteration counts before the run it reports; a case's last call is that
// run, so the earlier, short and cold ones must not count towards the worst.
std::map<std::string, double> latestRatio;

void BM_Ratio(benchmark::State& state, const EngineCase& c) {
    constexpr int kBatch = 256;
    BareNumbers numbers;
    double compute_ns = 0;
    double bare_ns = 0;
    for (auto _ : state) {
        const double start = ThreadCpuNanoseconds();
        for (int i = 0; i < kBatch; ++i) {
            benchmark::DoNotOptimize(Compute(c.first, c.second, c.operation));
        }
        const double middle = ThreadCpuNanoseconds();
        for (int i = 0; i < kBatch; ++i) BareWork(numbers, c);
        const double end = ThreadCpuNanoseconds();
        compute_ns += middle - start;
        bare_ns += end - middle;
    }
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    state.counters["compute_ns"] = compute_ns / calls;
    state.counters["bare_ns"] = bare_ns / calls;
    state.counters["ratio"] = compute_ns / bare_ns;
    latestRatio[c.name] = compute_ns / bare_ns;
    double worst = 0;
    for (const auto& [name, ratio] : latestRatio) worst = std::max(worst, ratio);
    bench::Record("compute_ratio", worst);
}

bool RegisterEngineBenchmarks() {
    for (const EngineCase& c : kCases) {
        const std::string name = c.name;
        benchmark::RegisterBenchmark(("BM_Compute/" + name).c_str(), BM_Compute, c);
        benchmark::RegisterBenchmark(("BM_BareMpfr/" + name).c_str(), BM_BareMpfr, c);
        benchmark::RegisterBenchmark(("BM_Ratio/" + name).c_str(), BM_Ratio, c);
    }
    return true;
}

const bool kRegistered = RegisterEngineBenchmarks();

}  // namespace
}  // namespace zentrix
