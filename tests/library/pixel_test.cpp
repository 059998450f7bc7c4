// Mode entry, the row table and single pixels.
#include <cstdint>

#include "screen_fixture.h"

namespace {

// The bar and the corner pixel dirty the screen first, so the zero check cannot pass on memory
// that was already clear. The loop runs over the whole segment, including the pattern planted past
// the screen.
TEST_F(ScreenTest, EnteringTheModeClearsTheWholeSegmentAndFillsTheRowTable) {
    drawBar(0, 0, 320, 200, 9);
    putPixel(319, 199, 200);
    initVgafx();
    for (size_t i = 0; i < pc::videoMemory().size(); ++i) {
        ASSERT_EQ(pc::videoMemory()[i], 0) << "offset " << i;
    }
    EXPECT_EQ(offsetTable[0], 0);
    EXPECT_EQ(offsetTable[1], 320);
    // 199 * 320 = 63680; from row 103 (32960) on, the offsets no longer fit a signed 16-bit value.
    EXPECT_EQ(offsetTable[199], 63680);
    for (int y = 0; y < 200; ++y)
        EXPECT_EQ(offsetTable[y], y * 320) << "row " << y;
    // The direct initVgafx call wiped the pattern, which TearDown would report as a write past the
    // screen.
    model::plantBeyondScreen();  // for the check after the test
}

TEST_F(ScreenTest, LeavingTheModeKeepsTheRowTable) {
    closeVgafx();
    EXPECT_EQ(offsetTable[1], 320);
    EXPECT_EQ(offsetTable[199], 63680);
    enterMode();
}

TEST_F(ScreenTest, PixelsOnTheScreenLandAtRowStartPlusColumn) {
    struct Case {
        int16_t x, y;
        size_t offset;
    };
    const Case cases[] = {
        {0, 0, 0},         {319, 0, 319}, {0, 1, 320},       {0, 199, 63680},
        {319, 199, 63999}, {107, 0, 107}, {160, 100, 32160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "putPixel(" << c.x << ", " << c.y << ")");
        restart();
        putPixel(c.x, c.y, 77);
        // Set by raw offset, 100 * 320 + 160 = 32160 for (160, 100), so the check does not lean on
        // the model's own coordinate sum.
        expected.px[c.offset] = 77;
        expectScreen();
    }
}

TEST_F(ScreenTest, PixelsOffTheScreenWriteNothing) {
    struct Case {
        int16_t x, y;
    };
    // Without a column check, (320, 0) would land at offset 320, which is pixel (0, 1), and (-1,
    // 5) at 1599, the end of row 4.
    const Case cases[] = {
        {320, 0},         {-1, 5},        {5, 200},   {5, -1},    {-1, -1},    {320, 200},
        {319, 200},       {320, 199},     {32767, 0}, {0, 32767}, {-32768, 0}, {0, -32768},
        {-32768, -32768}, {32767, 32767}, {-320, 1},  {320, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "putPixel(" << c.x << ", " << c.y << ")");
        restart();
        putPixel(c.x, c.y, 77);
        expectScreen();
    }
}

// Colour 0 overwrites like any other, so (11, 10) ends up black and needs no entry in the
// expectation.
TEST_F(ScreenTest, PlottingAPixelTwiceLeavesTheSecondColour) {
    putPixel(10, 10, 5);
    putPixel(10, 10, 6);
    putPixel(11, 10, 6);
    putPixel(11, 10, 0);
    expected.set(10, 10, 6);
    expectScreen();
}

TEST(Sign, IsOneMinusOneOrZero) {
    struct Case {
        int16_t aa, sign;
    };
    const Case cases[] = {{-32768, -1}, {-2, -1}, {-1, -1}, {0, 0}, {1, 1}, {2, 1}, {32767, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(SGN(c.aa), c.sign) << "SGN(" << c.aa << ")";
}

}  // namespace
