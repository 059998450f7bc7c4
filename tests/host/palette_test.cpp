// The default 256-colour palette of mode 13h, as 6-bit DAC entries, and its widening to 8 bits.
#include <gtest/gtest.h>

#include <cstdint>

#include "machine/palette.h"

namespace {

using pc::Rgb666;

// Checks the default palette block by block, from sixteen fixed colours through a grey ramp and
// hue rings to a black tail, and then the conversion from 6 to 8 bits. The palette tests index the
// result of pc::defaultPalette() directly and share one message helper, so a failed check in a
// loop names the entry and its channels. The helper turns channels into int because a
// character-sized type would be streamed as a character. No test leaves anything behind for
// another, so their order is free.
testing::Message entry(int index, const Rgb666& c) {
    return testing::Message() << "entry " << index << " is (" << int{c.r} << ", " << int{c.g}
                              << ", " << int{c.b} << ")";
}

TEST(DefaultPalette, StartsWithTheSixteenClassicColours) {
    const Rgb666 classic[16] = {
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
        {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
    };
    const pc::Palette& p = pc::defaultPalette();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(p[i], classic[i]) << entry(i, p[i]);
}

TEST(DefaultPalette, GreyRampRisesFromBlackToWhite) {
    const pc::Palette& p = pc::defaultPalette();
    EXPECT_EQ(p[16], (Rgb666{0, 0, 0})) << entry(16, p[16]);
    EXPECT_EQ(p[31], (Rgb666{63, 63, 63})) << entry(31, p[31]);
    // Neighbours need only rise; the size of each step is left open between the fixed ends 0 and
    // 63.
    for (int i = 16; i < 32; ++i) {
        EXPECT_TRUE(p[i].r == p[i].g && p[i].g == p[i].b) << entry(i, p[i]);
        // Entry 16 is black and follows the white of entry 15, so comparing those two would fail.
        if (i > 16) {
            EXPECT_GT(p[i].r, p[i - 1].r) << entry(i, p[i]);
        }
    }
}

// Each hue ring of 24 starts at blue; the first ring also passes through the other five
// primaries and secondaries every four entries.
TEST(DefaultPalette, HueRingsHoldTheirIntensityAndSaturation) {
    struct Case {
        int index;
        Rgb666 colour;
    };
    // Rings start 24 entries apart, in three groups of three: 32, 56, 80 peak at 63; 104, 128, 152
    // at 28; 176, 200, 224 at 16. Within a group the lowest channel rises, as in 0, 31, 45. An
    // equal offset gives an equal hue: 40, 112 and 184 are each 8 into a ring, and red.
    const Case cases[] = {
        {32, {0, 0, 63}},    {33, {16, 0, 63}},   {36, {63, 0, 63}}, {40, {63, 0, 0}},
        {44, {63, 63, 0}},   {48, {0, 63, 0}},    {52, {0, 63, 63}}, {55, {0, 16, 63}},
        {56, {31, 31, 63}},  {80, {45, 45, 63}},  {104, {0, 0, 28}}, {112, {28, 0, 0}},
        {128, {14, 14, 28}}, {152, {20, 20, 28}}, {176, {0, 0, 16}}, {184, {16, 0, 0}},
        {200, {8, 8, 16}},   {224, {11, 11, 16}},
    };
    const pc::Palette& p = pc::defaultPalette();
    for (const Case& c : cases)
        EXPECT_EQ(p[c.index], c.colour) << entry(c.index, p[c.index]);
}

TEST(DefaultPalette, EndsWithEightBlacksAndHoldsOnlySixBitValues) {
    const pc::Palette& p = pc::defaultPalette();
    // The last ring starts at 224 and takes 24 entries, so the tail begins at 248.
    for (int i = 248; i < 256; ++i)
        EXPECT_EQ(p[i], (Rgb666{0, 0, 0})) << entry(i, p[i]);
    for (int i = 0; i < 256; ++i) {
        EXPECT_TRUE(p[i].r <= 63 && p[i].g <= 63 && p[i].b <= 63) << entry(i, p[i]);
    }
}

TEST(Widen6, MapsTheSixBitRangeOntoTheEightBitRange) {
    struct Case {
        uint8_t six, eight;
    };
    // The expected values are six * 255 / 63 rounded to the nearest: 16 gives 64.8, so 65. A bare
    // shift by two bits would end at 252 and leave white short of 255.
    const Case cases[] = {{0, 0},    {1, 4},    {16, 65},  {21, 85}, {31, 125},
                          {32, 130}, {42, 170}, {62, 251}, {63, 255}};
    for (const Case& c : cases)
        EXPECT_EQ(pc::widen6(c.six), c.eight) << int{c.six};
    EXPECT_EQ(pc::toRgb888({63, 42, 0}), (pc::Rgb888{255, 170, 0}));
}

}  // namespace
