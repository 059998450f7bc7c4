// vgafx_bench: every case drawn by the library, by each peer and by the machine's floor, then a
// table of times per call and of the ratios between them.
//
// Without options it repeats each benchmark 5 times and reports medians; any --benchmark_*
// option given replaces those defaults.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_main.h"
#include "ratio_table.h"
#include "shapes.h"

namespace {

void registerCase(const bench::Case& c, const bench::Implementation& impl) {
    const bench::Case* cp = &c;
    benchmark::RegisterBenchmark((c.name + "/" + impl.name).c_str(),
                                 [cp, impl](benchmark::State& state) {
                                     const bool passes = cp->name == "demo.pass";
                                     for (auto _ : state) {
                                         impl.draw(cp->calls.data(), cp->calls.size(), passes);
                                         benchmark::ClobberMemory();
                                     }
                                     state.counters["calls"] = static_cast<double>(cp->count);
                                 });
}

}  // namespace

int main(int argc, char** argv) {
    // The headless display unless another is asked for; the demo loop is measured on it.
    setenv("VGAFX_DISPLAY", "none", 0);
    const std::string display = std::getenv("VGAFX_DISPLAY");

    std::vector<char*> args(argv, argv + argc);
    bool ownOptions = false;
    for (int i = 1; i < argc; ++i)
        ownOptions |= std::strncmp(argv[i], "--benchmark_", 12) == 0;
    static char repetitions[] = "--benchmark_repetitions=5";
    static char minTime[] = "--benchmark_min_time=0.1";
    static char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    if (!ownOptions) args.insert(args.end(), {repetitions, minTime, aggregatesOnly});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

    bench::startMachine();
    static const std::vector<bench::Case> cases = bench::makeCases();
    std::vector<bench::Implementation> implementations = {bench::ours()};
    for (const bench::Implementation& peer : bench::peers())
        implementations.push_back(peer);
    for (const bench::Case& c : cases) {
        for (const bench::Implementation& impl : implementations)
            registerCase(c, impl);
        bench::registerLimits(c);
    }
    bench::registerDemoLoops(display);

    bench::RatioTableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench::stopMachine();
    return 0;
}
