// The whole-number parser that every PC reads its settings with (the DOS PC builds it
// freestanding).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "settings/whole_number.h"

namespace {

using pc::NumberFault;

// One call of parseNumber and the outcome it must give. Both limits are inclusive: "1000" passes
// with max 1000, while "1001" is tooLarge.
struct Case {
    const char* text;
    uint64_t min, max;
    uint64_t value;  // when fault is none
    NumberFault fault;
};

// The rows also fix which fault wins when two could apply. The digits of
// "99999999999999999999999x" overflow 64 bits, yet the x makes it trailingCharacters, so the
// parser can't stop at the overflow. A lone "-" is notANumber; it takes a digit after the sign, as
// in "-1", to be negative.
TEST(WholeNumber, AcceptsDigitsInTheRangeAndNamesWhatIsWrongWithTheRest) {
    constexpr uint64_t kMax = UINT64_MAX;
    const Case cases[] = {
        {"1", 1, kMax, 1, NumberFault::none},
        {"300", 1, kMax, 300, NumberFault::none},
        {"007", 1, kMax, 7, NumberFault::none},
        {"4294967296", 1, kMax, 4294967296u, NumberFault::none},  // past 32 bits
        {"18446744073709551615", 1, kMax, kMax, NumberFault::none},
        {"1000", 1, 1000, 1000, NumberFault::none},
        {"18446744073709551616", 1, kMax, 0, NumberFault::tooLarge},  // one past the largest
        {"18446744073709551619", 1, kMax, 0, NumberFault::tooLarge},  // would wrap to 3
        {"184467440737095516150", 1, kMax, 0, NumberFault::tooLarge},
        {"99999999999999999999", 1, kMax, 0, NumberFault::tooLarge},
        {"1001", 1, 1000, 0, NumberFault::tooLarge},
        {"0", 1, kMax, 0, NumberFault::tooSmall},
        {"000", 1, kMax, 0, NumberFault::tooSmall},
        {"5", 10, 20, 0, NumberFault::tooSmall},
        {"", 1, kMax, 0, NumberFault::empty},
        {"abc", 1, kMax, 0, NumberFault::notANumber},
        {" 1", 1, kMax, 0, NumberFault::notANumber},
        {"-", 1, kMax, 0, NumberFault::notANumber},
        {"-1", 1, kMax, 0, NumberFault::negative},
        {"+1", 1, kMax, 0, NumberFault::hasSign},
        {"1 ", 1, kMax, 0, NumberFault::trailingCharacters},
        {"12x", 1, kMax, 0, NumberFault::trailingCharacters},
        {"1e3", 1, kMax, 0, NumberFault::trailingCharacters},
        {"99999999999999999999999x", 1, kMax, 0, NumberFault::trailingCharacters},
    };
    for (const Case& c : cases) {
        // The end pointer stands on the terminating zero, so the zero is not part of the input;
        // for "" both pointers are equal.
        const pc::ParsedNumber parsed =
            pc::parseNumber(c.text, c.text + std::strlen(c.text), c.min, c.max);
        EXPECT_EQ(parsed.fault, c.fault) << '"' << c.text << '"';
        // The 0 in the rejected rows is a filler and is not compared, so these cases promise
        // nothing about value after a fault.
        if (c.fault == NumberFault::none) {
            EXPECT_EQ(parsed.value, c.value) << '"' << c.text << '"';
        }
    }
}

TEST(WholeNumber, StopsAtTheEndItIsGiven) {
    const char text[] = "12345";
    // Reading past the end would give 12345, above the limit of 100, instead of 12.
    EXPECT_EQ(pc::parseNumber(text, text + 2, 1, 100).value, 12u);
    EXPECT_EQ(pc::parseNumber(text, text, 1, 100).fault, NumberFault::empty);
}

}  // namespace
