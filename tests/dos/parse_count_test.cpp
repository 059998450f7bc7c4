// The DOS PC's reading of VGAFX_KEY_AFTER: digits only, from 1 up to 2^64 - 1.
#include <gtest/gtest.h>

#include <cstdint>

#include "parse_count.h"

namespace {

struct Count {
    const char* text;
    uint64_t expected;  // 0: rejected
};

TEST(DosParseCount, AcceptsWholeNumbersFromOneUpAndRejectsTheRest) {
    const Count cases[] = {
        {"1", 1},
        {"300", 300},
        {"007", 7},
        {"4294967296", 4294967296u},  // past 32 bits
        {"18446744073709551615", UINT64_MAX},
        {"18446744073709551616", 0},  // one past the largest
        {"18446744073709551619", 0},  // would wrap to 3: the last digit passes the limit
        {"99999999999999999999", 0},
        {"184467440737095516150", 0},
        {"0", 0},
        {"000", 0},
        {"", 0},
        {"-1", 0},
        {"+1", 0},
        {" 1", 0},
        {"1 ", 0},
        {"12x", 0},
        {"1e3", 0},
    };
    for (const Count& c : cases) {
        EXPECT_EQ(pc::dos::parseCount(c.text), c.expected) << '"' << c.text << '"';
    }
}

}  // namespace
