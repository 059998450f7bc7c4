// The description of the demo's pass that tests and benchmarks share: the generator's first
// values, the range of random(bound), and the arguments of the first two passes, listed by hand.
// The golden screens check that the demo itself draws what this description says.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "listed_passes.h"
#include "models/demo_pass.h"

namespace {

TEST(Generator, StartsFromStateOneWithTheListedValues) {
    shapes::DemoGenerator g;
    const int16_t first[5] = {346, 130, 10982, 1090, 11656};
    for (const int16_t value : first)
        EXPECT_EQ(g.rand(), value);
}

// random(bound) scales rand() by bound / 32768, so each value comes from a known rand() result.
TEST(Generator, RandomScalesRandIntoTheBound) {
    shapes::DemoGenerator g;
    EXPECT_EQ(g.random(256), 2);        // 346 * 256 / 32768 = 2.7
    EXPECT_EQ(g.random(200), 0);        // 130 * 200 / 32768 = 0.79
    EXPECT_EQ(g.random(320), 107);      // 10982 * 320 / 32768 = 107.2
    EXPECT_EQ(g.random(256), 8);        // 1090 * 256 / 32768 = 8.5
    EXPECT_EQ(g.random(32767), 11655);  // 11656 * 32767 / 32768 = 11655.6
}

TEST(Generator, FirstTwoPassesDrawTheListedArguments) {
    shapes::DemoGenerator g;
    for (const shapes::Pass& listed : {kFirstPass, kSecondPass}) {
        const shapes::Pass drawn = shapes::nextPass(g);
        for (size_t k = 0; k < listed.size(); ++k) {
            EXPECT_EQ(drawn[k], listed[k])
                << "call " << k << ": drawn " << shapes::describe(drawn[k]) << ", listed "
                << shapes::describe(listed[k]);
        }
    }
}

// Every value from 0 to bound - 1 turns up, and none outside.
TEST(Generator, RandomStaysBelowItsBoundAndReachesEveryValue) {
    shapes::DemoGenerator g;
    for (const int16_t bound : {1, 2, 50, 200, 256, 320}) {
        std::vector<int> seen(static_cast<size_t>(bound), 0);
        for (int draw = 0; draw < 200000; ++draw) {
            const int16_t value = g.random(bound);
            ASSERT_GE(value, 0) << "bound " << bound;
            ASSERT_LT(value, bound) << "bound " << bound;
            ++seen[static_cast<size_t>(value)];
        }
        for (int16_t v = 0; v < bound; ++v)
            EXPECT_GT(seen[v], 0) << "bound " << bound << " value " << v;
    }
    for (int draw = 0; draw < 200000; ++draw) {
        const int16_t value = g.random(32767);
        ASSERT_TRUE(value >= 0 && value < 32767) << value;
    }
}

}  // namespace
