// The demo's random source: its first values, its independence from the C library's generators,
// the order of draws in the first two passes, and the range of random(bound).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

// The demo's own source, with its entry point renamed so that the generator can be called here.
#include <conio.h>

#include <cstdio>

#include "vgafx.h"
#define main pixshow_main
#include "pixshow.cpp"
#undef main

#include "listed_passes.h"

namespace {

TEST(Generator, StartsFromStateOneWithTheListedValues) {
    demo::state = 1;
    // The C library's generators are separate: seeding and drawing from them changes nothing.
    std::srand(12345);
    (void)std::rand();
    srandom(54321);
    (void)::random();
    const int16_t first[5] = {346, 130, 10982, 1090, 11656};
    for (const int16_t value : first)
        EXPECT_EQ(demo::rand(), value);
}

// random(bound) scales rand() by bound / 32768, so each value comes from a known rand() result.
TEST(Generator, RandomScalesRandIntoTheBound) {
    demo::state = 1;
    EXPECT_EQ(demo::random(256), 2);        // 346 * 256 / 32768 = 2.7
    EXPECT_EQ(demo::random(200), 0);        // 130 * 200 / 32768 = 0.79
    EXPECT_EQ(demo::random(320), 107);      // 10982 * 320 / 32768 = 107.2
    EXPECT_EQ(demo::random(256), 8);        // 1090 * 256 / 32768 = 8.5
    EXPECT_EQ(demo::random(32767), 11655);  // 11656 * 32767 / 32768 = 11655.6
}

// The first two passes, drawn in the pass's order of bounds, give the listed shapes' arguments.
TEST(Generator, FirstTwoPassesDrawTheListedArguments) {
    demo::state = 1;
    for (const Pass& p : {kFirstPass, kSecondPass}) {
        const std::vector<std::pair<int16_t, int>> draws = {
            {256, p.pixel.color},  {200, p.pixel.y},      {320, p.pixel.x},   {256, p.line.color},
            {200, p.line.y2},      {320, p.line.x2},      {200, p.line.y},    {320, p.line.x},
            {256, p.circle.color}, {50, p.circle.radius}, {200, p.circle.y},  {320, p.circle.x},
            {256, p.rect.color},   {50, p.rect.height},   {50, p.rect.width}, {200, p.rect.y},
            {320, p.rect.x},       {256, p.bar.color},    {50, p.bar.height}, {50, p.bar.width},
            {200, p.bar.y},        {320, p.bar.x},
        };
        for (size_t i = 0; i < draws.size(); ++i) {
            EXPECT_EQ(demo::random(draws[i].first), draws[i].second)
                << "draw " << i << " of the pass, bound " << draws[i].first;
        }
    }
}

// Every value from 0 to bound - 1 turns up, and none outside.
TEST(Generator, RandomStaysBelowItsBoundAndReachesEveryValue) {
    demo::state = 1;
    for (const int16_t bound : {1, 2, 50, 200, 256, 320}) {
        std::vector<int> seen(static_cast<size_t>(bound), 0);
        for (int draw = 0; draw < 200000; ++draw) {
            const int16_t value = demo::random(bound);
            ASSERT_GE(value, 0) << "bound " << bound;
            ASSERT_LT(value, bound) << "bound " << bound;
            ++seen[static_cast<size_t>(value)];
        }
        for (int16_t v = 0; v < bound; ++v)
            EXPECT_GT(seen[v], 0) << "bound " << bound << " value " << v;
    }
    for (int draw = 0; draw < 200000; ++draw) {
        const int16_t value = demo::random(32767);
        ASSERT_TRUE(value >= 0 && value < 32767) << value;
    }
}

}  // namespace
