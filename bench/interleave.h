// interleave.h: timing contenders against each other on a machine that other work shares.
//
// All contenders of a case run in the same rounds: in each round every contender times a block of
// sweeps once, and the order starts one contender further on every round, so that none is always
// the first after another's cache footprint. Load that comes and goes then slows the contenders
// of a round alike, and a ratio is taken within each round, never between times measured apart.
#pragma once

#include <string>
#include <vector>

#include "contenders.h"

namespace bench {

struct Series {
    const Contender* contender;
    int sweepsPerBlock;      // chosen once so that a block lasts about the target time
    std::vector<double> ns;  // time per call in each round
};

// Times every contender in `rounds` rounds; `calls` is what a sweep's time is divided by.
std::vector<Series> interleave(const std::vector<Contender>& contenders, double calls, int rounds,
                               double targetBlockNs);

// The q-quantile (0 ... 1) of the values, by linear interpolation between the nearest ranks.
double quantile(std::vector<double> values, double q);

// Per round, the median over the placements of one family (all series whose family is `family`).
std::vector<double> familyTime(const std::vector<Series>& series, const std::string& family);

}  // namespace bench
