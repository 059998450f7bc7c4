/*
 * Times contenders in blocks of sweeps taken in turn and reduces the times to medians. interleave
 * first fixes each contender's block size, then appends one time per call to every series in each
 * round. Index r therefore means the same round in all series, which familyTime relies on when it
 * takes a median across placements.
 */
#include "interleave.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

double timeBlock(const Contender& c, int sweeps) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < sweeps; ++i)
        c.sweep();
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count());
}

// Sweeps a block needs to last about `target`: from the fastest of a few single sweeps, after
// one sweep that warms the caches.
int sweepsForTarget(const Contender& c, double target) {
    c.sweep();
    double fastest = timeBlock(c, 1);
    // Other load can only lengthen a sweep, so the smallest time is the best estimate.
    for (int i = 0; i < 4; ++i)
        fastest = std::min(fastest, timeBlock(c, 1));
    // The floor of 1 ns avoids dividing by zero when the clock shows no progress. A target of
    // 1000000 ns and a fastest sweep of 3000 ns give 334 sweeps.
    const double sweeps = std::ceil(target / std::max(fastest, 1.0));
    return static_cast<int>(std::clamp(sweeps, 1.0, 1e6));
}

}  // namespace

std::vector<Series> interleave(const std::vector<Contender>& contenders, double calls, int rounds,
                               double targetBlockNs) {
    std::vector<Series> series;
    // The series keeps a pointer into the caller's vector, which must outlive the result and not
    // reallocate.
    for (const Contender& c : contenders)
        series.push_back({&c, sweepsForTarget(c, targetBlockNs), {}});
    const std::size_t n = series.size();
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t k = 0; k < n; ++k) {
            // With three contenders, round 1 runs them in the order 1, 2, 0.
            Series& s = series[(static_cast<std::size_t>(round) + k) % n];
            const double ns = timeBlock(*s.contender, s.sweepsPerBlock);
            s.ns.push_back(ns / s.sweepsPerBlock / calls);
        }
    }
    return series;
}

double quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // For 10, 20, 30, 40 and q = 0.5 the position is 1.5, halfway between 20 and 30, so the result
    // is 25.
    const double at = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

std::vector<double> familyTime(const std::vector<Series>& series, const std::string& family) {
    std::vector<double> perRound;
    std::size_t rounds = 0;
    for (const Series& s : series)
        if (s.contender->family == family) rounds = std::max(rounds, s.ns.size());
    for (std::size_t r = 0; r < rounds; ++r) {
        std::vector<double> placements;
        // Needs all series of the family to have equally many rounds, as those from interleave do.
        for (const Series& s : series)
            if (s.contender->family == family) placements.push_back(s.ns[r]);
        perRound.push_back(quantile(placements, 0.5));
    }
    return perRound;
}

}  // namespace bench
