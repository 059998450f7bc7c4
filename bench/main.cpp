// vgafx_bench: the library against the store floor and the peer libraries, case by case, timed
// in interleaved rounds (interleave.h), and the demo's loop with and without the keyboard poll.
//
// usage: vgafx_bench [--rounds N] [--block-us T] [--calls N] [--cases NAME,NAME,...] [--out FILE]
//        vgafx_bench --count CASE FAMILY SWEEPS     (for bench/instruction-counts)
//        vgafx_bench --list                         (case and family names)
//
// Every figure printed is a median over rounds of a ratio taken within each round, with the 10th
// and 90th percentiles beside it; times per call are medians too, for orientation only.
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "contenders.h"
#include "interleave.h"

namespace bench {
namespace {

// Where the tables go: standard output, or the file --out names (for a run on the terminal
// display, which draws on standard output).
std::FILE* report = stdout;

// Settings for a run. A non-empty countCase turns on the counting mode, and an empty cases list
// means no filter. blockNs is in nanoseconds although --block-us takes microseconds: the default
// 100e3 equals --block-us 100.
struct Options {
    int rounds = 250;
    double blockNs = 100e3;
    int calls = 256;                 // calls of each routine's case
    std::vector<std::string> cases;  // empty: all
    bool list = false;
    std::string countCase, countFamily;
    int countSweeps = 0;
};

// Prints the reason and the usage text, then exits with status 2, which keeps it apart from the
// status 1 of differing screens. Being noreturn, it lets callers go on without a return value of
// their own.
[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr,
                 "vgafx_bench: %s\nusage: vgafx_bench [--rounds N] [--block-us T] [--calls N] "
                 "[--cases NAME,...] [--out FILE] | --count CASE FAMILY SWEEPS | --list\n",
                 why);
    std::exit(2);
}

// Accepts a whole decimal number from 1 to 1000000. Text with no digits or with something after
// them, such as "12x", ends in usage(what). A number too large for long is clamped by strtol and
// so fails the upper limit too, which also keeps the cast to int within range.
int positive(const char* text, const char* what) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 1000000) usage(what);
    return static_cast<int>(value);
}

// Walks the arguments once, with ++i consuming the values of an option. An option that lacks its
// values fails its condition and falls through to the last branch, so a trailing "--rounds" is
// reported as an unknown argument. When an option is repeated the later value replaces the
// earlier, except that --cases adds to the list.
Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--rounds" && more) {
            o.rounds = positive(argv[++i], "--rounds takes a whole number from 1");
        } else if (a == "--block-us" && more) {
            o.blockNs = 1e3 * positive(argv[++i], "--block-us takes a whole number from 1");
        } else if (a == "--calls" && more) {
            o.calls = positive(argv[++i], "--calls takes a whole number from 1");
        } else if (a == "--cases" && more) {
            std::stringstream names(argv[++i]);
            for (std::string name; std::getline(names, name, ',');)
                o.cases.push_back(name);
        } else if (a == "--count" && i + 3 < argc) {
            o.countCase = argv[++i];
            o.countFamily = argv[++i];
            o.countSweeps = positive(argv[++i], "--count takes a whole number of sweeps");
        } else if (a == "--out" && more) {
            // Opened during parsing, so that report already points to the file when the first
            // table line is printed.
            report = std::fopen(argv[++i], "w");
            if (report == nullptr) usage("--out names a file that cannot be written");
        } else if (a == "--list") {
            o.list = true;
        } else {
            usage(("unknown argument " + a).c_str());
        }
    }
    return o;
}

// Ours come first, then floor, then the peers; sameScreens depends on this order for its reference
// screen. The contenders of ours and of the peers keep a pointer to c, so c must outlive the
// returned list.
std::vector<Contender> contendersOf(const Case& c) {
    std::vector<Contender> all = oursContenders(c);
    for (std::vector<Contender> more : {floorContenders(c), peerContenders(c)})
        all.insert(all.end(), more.begin(), more.end());
    return all;
}

// The floor must leave the very screen the library leaves, or it is not the floor of this case.
bool sameScreens(const Case& c, const std::vector<Contender>& contenders) {
    // A copy, not a span: ours returns a view of video memory, which the next contender's
    // clearAndSweep overwrites. Comparing two such views would compare the memory with itself.
    std::vector<uint8_t> first;
    for (const Contender& k : contenders) {
        // Peers draw on surfaces of their own and carry an empty function here, so they take no
        // part in the comparison.
        if (!k.clearAndSweep) continue;
        const std::span<const uint8_t> screen = k.clearAndSweep();
        if (first.empty()) {
            first.assign(screen.begin(), screen.end());
        } else if (!std::equal(screen.begin(), screen.end(), first.begin(), first.end())) {
            std::fprintf(stderr, "%s: %s at placement %d leaves another screen than the first\n",
                         c.name.c_str(), k.family.c_str(), k.placement);
            return false;
        }
    }
    return true;
}

std::string format(const char* pattern, double value) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Fewer decimals as the time grows: 3.14159 gives "3.14", 42.26 gives "42.3" and 1234.6 gives
// "1235".
std::string time(double ns) {
    return format(ns < 10 ? "%.2f" : ns < 1000 ? "%.1f" : "%.0f", ns);
}

// A third decimal below 0.1 keeps small ratios readable: 0.0456 gives "0.046", not "0.05".
std::string ratioText(double r) {
    return format(r < 0.1 ? "%.3f" : "%.2f", r);
}

// "median (p10 - p90)" of the per-round ratios a / b.
std::string spread(const std::vector<double>& a, const std::vector<double>& b) {
    // Entries are paired by round before the quantiles are taken, so a slowdown that hits both
    // sides of a round cancels out. With a = {10, 30} and b = {20, 60} both ratios are 0.5, though
    // the second round took three times as long. Dividing the two medians would lose this pairing.
    std::vector<double> ratios;
    for (std::size_t r = 0; r < a.size() && r < b.size(); ++r)
        ratios.push_back(a[r] / b[r]);
    return ratioText(quantile(ratios, 0.5)) + " (" + ratioText(quantile(ratios, 0.1)) + "-" +
           ratioText(quantile(ratios, 0.9)) + ")";
}

// The median of ours / floor at each of ours's placements, "a/b/c/d" in the order of kPlacements.
std::string placementRatios(const std::vector<Series>& series, const std::vector<double>& floor) {
    std::string text;
    for (const Series& s : series) {
        // The series come in the order of the contenders, and oursContenders lists its placements
        // in the order of kPlacements, so the joined figures match the heading from placementList.
        if (s.contender->family != "ours") continue;
        std::vector<double> ratios;
        for (std::size_t r = 0; r < s.ns.size() && r < floor.size(); ++r)
            ratios.push_back(s.ns[r] / floor[r]);
        text += (text.empty() ? "" : "/") + ratioText(quantile(ratios, 0.5));
    }
    return text;
}

std::string placementList() {
    std::string text;
    for (const int p : kPlacements)
        text += (text.empty() ? "" : "/") + std::to_string(p);
    return text;
}

// Returns the first line that starts with prefix, cut to what follows the colon and one space:
// "model name : X" gives "X". A line without a colon comes back whole, as with the load average. A
// file that cannot be opened, or has no matching line, gives "unknown".
std::string firstLine(const char* path, const char* prefix) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(prefix, 0) == 0) {
            const auto colon = line.find(':');
            return colon == std::string::npos ? line : line.substr(colon + 2);
        }
    }
    return "unknown";
}

void describeMachine(const Options& o) {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::string cpus;
    // Pid 0 asks about the calling thread. The list shows the CPUs this run may use, for example
    // "2,3", which can be fewer than those online; it stays empty if the call fails.
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        for (int i = 0; i < CPU_SETSIZE; ++i)
            if (CPU_ISSET(i, &set)) cpus += (cpus.empty() ? "" : ",") + std::to_string(i);
    }
    std::fprintf(report, "machine: %s, %ld CPUs online, this run on CPUs %s\n",
                 firstLine("/proc/cpuinfo", "model name").c_str(), sysconf(_SC_NPROCESSORS_ONLN),
                 cpus.c_str());
    std::fprintf(report, "compiler: g++ %s, build %s\n", __VERSION__, VGAFX_BENCH_BUILD);
    std::fprintf(report,
                 "method: %d rounds; in each, every contender times one block of sweeps "
                 "(about %.0f us), starting one contender further on each round; ours and floor at "
                 "%zu code placements each\n",
                 o.rounds, o.blockNs / 1e3, kPlacements.size());
    std::fprintf(report, "load average before: %s\n\n", firstLine("/proc/loadavg", "").c_str());
}

// Runs one contender of one case for a fixed number of sweeps, without timing. Both failure paths
// end in usage, which does not return, so the function needs no return after the loop.
int count(const Options& o, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        if (c.name != o.countCase) continue;
        for (const Contender& k : contendersOf(c)) {
            // Passes over the padded copies of a family: what is left is placement 0, or -1 for
            // code with a single placement.
            if (k.family != o.countFamily || k.placement > 0) continue;
            k.sweep();  // outside the counted function: first-touch and lazy binding
            countedSweeps(k, o.countSweeps);
            // The two numbers give the work done inside countedSweeps: 256 calls and 100 sweeps
            // make 25600 calls. The warm-up sweep is not among them.
            std::fprintf(report, "calls %zu sweeps %d\n", c.count, o.countSweeps);
            return 0;
        }
        usage(("no contender " + o.countFamily + " for " + o.countCase).c_str());
    }
    usage(("no case " + o.countCase).c_str());
}

int run(const Options& o, const std::vector<Case>& cases, const std::string& display) {
    describeMachine(o);
    std::vector<std::string> peers;
    // The peers are opened once and kept in a static list, so the names taken from the first case
    // fit the columns of the later ones. This needs at least one case.
    for (const Contender& k : peerContenders(cases.front()))
        peers.push_back(k.family);

    std::fprintf(report,
                 "Time per call in ns (demo.*: per pass), median over rounds; ratios are ours / "
                 "other per round, median (10th-90th percentile): below 1, ours is faster. "
                 "placements: the median of ours / floor with ours at each of its code placements "
                 "(%s bytes of no-ops).\n\n",
                 placementList().c_str());
    std::fprintf(report, "| case | stores/call | ours | floor");
    for (const std::string& p : peers)
        std::fprintf(report, " | %s", p.c_str());
    std::fprintf(report, " | ours/floor | placements");
    for (const std::string& p : peers)
        std::fprintf(report, " | ours/%s", p.c_str());
    std::fprintf(report, " |\n|---|--:|--:|--:");
    // The line above has set up four columns; these are the rest: a time and a ratio for each
    // peer, plus ours/floor and placements. Two peers give 6 here and 10 in total, which must
    // match the heading.
    for (std::size_t i = 0; i < 2 * peers.size() + 2; ++i)
        std::fprintf(report, "|--:");
    std::fprintf(report, "|\n");
    bool allSame = true;
    for (const Case& c : cases) {
        if (!o.cases.empty() &&
            std::find(o.cases.begin(), o.cases.end(), c.name) == o.cases.end()) {
            continue;
        }
        const std::vector<Contender> contenders = contendersOf(c);
        // The &= evaluates sameScreens even after an earlier mismatch, so later cases are still
        // checked and measured. The result decides the exit status at the end.
        allSame &= sameScreens(c, contenders);
        const std::vector<Series> series =
            interleave(contenders, static_cast<double>(c.count), o.rounds, o.blockNs);
        const std::vector<double> ours = familyTime(series, "ours");
        const std::vector<double> floor = familyTime(series, "floor");
        std::fprintf(report, "| %s | %.1f | %s | %s", c.name.c_str(), floorStoresPerCall(c),
                     time(quantile(ours, 0.5)).c_str(), time(quantile(floor, 0.5)).c_str());
        for (const std::string& p : peers)
            std::fprintf(report, " | %s", time(quantile(familyTime(series, p), 0.5)).c_str());
        // A case that stores nothing has no floor to compare with.
        if (floorStoresPerCall(c) > 0) {
            std::fprintf(report, " | %s | %s", spread(ours, floor).c_str(),
                         placementRatios(series, floor).c_str());
        } else {
            std::fprintf(report, " | - | -");
        }
        for (const std::string& p : peers)
            std::fprintf(report, " | %s", spread(ours, familyTime(series, p)).c_str());
        std::fprintf(report, " |\n");
        // Flushed per row, so a long run shows its progress and finished rows survive an
        // interruption.
        std::fflush(report);
    }

    // The loop is not taken from cases but measured here, which is why its name is tested
    // separately; "--cases demo.loop" selects it.
    if (o.cases.empty() ||
        std::find(o.cases.begin(), o.cases.end(), "demo.loop") != o.cases.end()) {
        constexpr std::size_t kPasses = 128;
        // kPasses goes both to the loops and to interleave as the divisor, and the two must agree
        // for the figures to be per pass. The list holds the bare loop first and the polled one
        // second, as the indices below assume.
        const std::vector<Contender> loops = demoLoopContenders(kPasses, display);
        const std::vector<Series> series = interleave(loops, kPasses, o.rounds, o.blockNs);
        const std::vector<double> bare = familyTime(series, loops[0].family);
        const std::vector<double> polled = familyTime(series, loops[1].family);
        // The last column is bare / polled time, since rate is the inverse of time: 100 ns bare
        // and 125 ns polled keep 0.80 of the rate.
        std::fprintf(report,
                     "\nThe demo's loop on display %s: 22 values from the generator and five "
                     "shapes a pass, with and without the keyboard poll.\n\n"
                     "| loop | ns per pass, bare | ns per pass, with kbhit | rate kept |\n"
                     "|---|--:|--:|--:|\n| demo.loop | %s | %s | %s |\n",
                     display.c_str(), time(quantile(bare, 0.5)).c_str(),
                     time(quantile(polled, 0.5)).c_str(), spread(bare, polled).c_str());
    }
    std::fprintf(report, "\nload average after: %s\n", firstLine("/proc/loadavg", "").c_str());
    if (!allSame) {
        std::fprintf(stderr, "vgafx_bench: some contenders left other screens (above)\n");
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
    const bench::Options o = bench::parse(argc, argv);
    // The headless display unless another is asked for; the demo loop is measured on it.
    setenv("VGAFX_DISPLAY", "none", 0);
    // Copied into a string at once, because a later change to the environment may invalidate the
    // pointer from getenv.
    const std::string display = std::getenv("VGAFX_DISPLAY");
    bench::startMachine();
    // The contenders built from these cases point into this vector, so it must stay alive and
    // unchanged until the measuring is over.
    const std::vector<bench::Case> cases = bench::makeCases(static_cast<std::size_t>(o.calls));
    int status = 0;
    // --list wins over --count when both are given; the timed run is what remains.
    if (o.list) {
        for (const bench::Case& c : cases)
            std::fprintf(bench::report, "%s\n", c.name.c_str());
        std::fprintf(bench::report, "families:");
        // Leaves out the padded placements, so that they do not repeat their family's name.
        for (const bench::Contender& k : bench::contendersOf(cases.front()))
            if (k.placement <= 0) std::fprintf(bench::report, " %s", k.family.c_str());
        std::fprintf(bench::report, "\n");
    } else if (!o.countCase.empty()) {
        status = bench::count(o, cases);
    } else {
        status = bench::run(o, cases, display);
    }
    bench::stopMachine();
    return status;
}
