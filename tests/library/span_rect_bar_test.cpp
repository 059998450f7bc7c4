// Horizontal spans, rectangle outlines and filled bars: clipping at every edge, and arguments
// far outside the screen and the 16-bit sums.
#include <cstdint>

#include "screen_fixture.h"

namespace {

// The cases below, under each form of the library's loops.
class SpansOutlinesBars : public FormScreenTest {};
INSTANTIATE_TEST_SUITE_P(Library, SpansOutlinesBars, kBothForms, formName);

// A block of columns x0 ... x1 and rows y0 ... y1; `none` for nothing at all.
struct Block {
    int x0, y0, x1, y1;
};
constexpr Block none{0, 0, -1, -1};

void paint(model::Screen& s, const Block& b, uint8_t color) {
    for (int y = b.y0; y <= b.y1; ++y) {
        for (int x = b.x0; x <= b.x1; ++x)
            s.set(x, y, color);
    }
}

TEST_P(SpansOutlinesBars, SpansPaintColumnsFromXRightwardsClippedAtTheRightEdge) {
    struct Case {
        int16_t x, y, width;
        Block painted;
    };
    const Case cases[] = {
        {5, 10, 4, {5, 10, 8, 10}},  // word stores only
        {5, 10, 5, {5, 10, 9, 10}},  // and an odd last byte
        {4, 10, 5, {4, 10, 8, 10}},
        {5, 10, 1, {5, 10, 5, 10}},
        {5, 10, 2, {5, 10, 6, 10}},
        {5, 10, 0, none},
        {0, 0, 320, {0, 0, 319, 0}},
        {0, 199, 320, {0, 199, 319, 199}},
        {300, 10, 30, {300, 10, 319, 10}},
        {300, 10, 21, {300, 10, 319, 10}},
        {300, 10, 20, {300, 10, 319, 10}},
        {300, 10, 19, {300, 10, 318, 10}},
        {319, 10, 5, {319, 10, 319, 10}},
        {319, 199, 1, {319, 199, 319, 199}},
        {318, 199, 32767 - 318, {318, 199, 319, 199}},
        {5, -1, 3, none},
        {5, 200, 3, none},
        {5, -32768, 3, none},
        {5, 32767, 3, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "horizLine(" << c.x << ", " << c.y << ", " << c.width << ")");
        restart();
        horizLine(c.x, c.y, c.width, 0xA5);
        paint(expected, c.painted, 0xA5);
        expectScreen();
    }
}

// Arguments the demo never passes still stay on the screen and inside their row.
TEST_P(SpansOutlinesBars, SpansOutsideTheCallersRangeStayInsideTheirRow) {
    struct Case {
        int16_t x, y, width;
        Block painted;
    };
    const Case cases[] = {
        {-5, 10, 10, {0, 10, 4, 10}},
        {-10, 10, 5, none},
        {320, 10, 5, none},
        {5, 10, -3, none},
        {32767, 10, 32767, none},
        {100, 10, 32767, {100, 10, 319, 10}},
        {-100, 10, 32767, {0, 10, 319, 10}},
        {-32768, 10, 32767, none},
        {-32768, 10, -32768, none},
        {-1, 10, 2, {0, 10, 0, 10}},
        {-5, 10, 5, none},  // ends exactly at column 0
        {300, 10, -32768, none},
        {300, 10, 32767, {300, 10, 319, 10}},  // x + width past 32767
        {1, 10, 32767, {1, 10, 319, 10}},      // x + width exactly 32768
        {319, 199, 32767, {319, 199, 319, 199}},
        {-32768, 199, 32767 - 319, none},
        {-3, 199, 326, {0, 199, 319, 199}},  // an odd count after the left clip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "horizLine(" << c.x << ", " << c.y << ", " << c.width << ")");
        restart();
        horizLine(c.x, c.y, c.width, 0x5A);
        paint(expected, c.painted, 0x5A);
        expectScreen();
    }
}

struct Box {
    int16_t x, y, width, height;
};

testing::Message describe(const char* name, const Box& b) {
    return testing::Message() << name << "(" << b.x << ", " << b.y << ", " << b.width << ", "
                              << b.height << ")";
}

TEST_P(SpansOutlinesBars, OutlinesAreWidthPlusOneByHeightPlusOnePixels) {
    struct Case {
        Box box;
        Block parts[4];  // top edge, bottom edge, left side, right side, as painted
    };
    const Case cases[] = {
        {{10, 20, 5, 3}, {{10, 20, 14, 20}, {10, 23, 14, 23}, {10, 20, 10, 23}, {15, 20, 15, 23}}},
        {{52, 8, 28, 34}, {{52, 8, 79, 8}, {52, 42, 79, 42}, {52, 8, 52, 42}, {80, 8, 80, 42}}},
        // Size 0 on both axes: the single pixel (x, y).
        {{30, 40, 0, 0}, {none, none, {30, 40, 30, 40}, {30, 40, 30, 40}}},
        // Height 0: one row from x to x + width.
        {{30, 40, 6, 0}, {{30, 40, 35, 40}, {30, 40, 35, 40}, {30, 40, 30, 40}, {36, 40, 36, 40}}},
        // Width 0: one column from y to y + height.
        {{30, 40, 0, 7}, {none, none, {30, 40, 30, 47}, {30, 40, 30, 47}}},
        // A negative height reaches upwards from row y.
        {{10, 20, 5, -3}, {{10, 20, 14, 20}, {10, 17, 14, 17}, {10, 17, 10, 20}, {15, 17, 15, 20}}},
        // Cut at the right edge: the right side falls off, the edges stop at column 319.
        {{310, 50, 20, 5}, {{310, 50, 319, 50}, {310, 55, 319, 55}, {310, 50, 310, 55}, none}},
        {{300, 50, 19, 5},
         {{300, 50, 318, 50}, {300, 55, 318, 55}, {300, 50, 300, 55}, {319, 50, 319, 55}}},
        // Cut at the bottom: the bottom edge falls off, the sides stop at row 199.
        {{50, 190, 5, 20}, {{50, 190, 54, 190}, none, {50, 190, 50, 199}, {55, 190, 55, 199}}},
        {{50, 150, 5, 49},
         {{50, 150, 54, 150}, {50, 199, 54, 199}, {50, 150, 50, 199}, {55, 150, 55, 199}}},
        // Cut at both.
        {{315, 195, 10, 10}, {{315, 195, 319, 195}, none, {315, 195, 315, 199}, none}},
        {{0, 0, 319, 199},
         {{0, 0, 318, 0}, {0, 199, 318, 199}, {0, 0, 0, 199}, {319, 0, 319, 199}}},
        // Arguments no caller passes: each side stays where it lies, in 32-bit sums.
        {{-10, -10, 20, 20}, {none, {0, 10, 9, 10}, none, {10, 0, 10, 10}}},
        {{5, 190, 10, 32767}, {{5, 190, 14, 190}, none, {5, 190, 5, 199}, {15, 190, 15, 199}}},
        {{300, 5, 32767, 3}, {{300, 5, 319, 5}, {300, 8, 319, 8}, {300, 5, 300, 8}, none}},
        {{100, 100, -50, -50}, {none, none, {100, 50, 100, 100}, {50, 50, 50, 100}}},
        {{0, 0, 32767, 32767}, {{0, 0, 319, 0}, none, {0, 0, 0, 199}, none}},
        {{10, 32767, 5, 32767}, {none, none, none, none}},
        {{-32768, -32768, 32767, 32767}, {none, none, none, none}},
        {{10, 32767, 5, -32768}, {none, none, {10, 0, 10, 199}, {15, 0, 15, 199}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe("drawRect", c.box));
        restart();
        drawRect(c.box.x, c.box.y, c.box.width, c.box.height, 27);
        for (const Block& part : c.parts)
            paint(expected, part, 27);
        expectScreen();
    }
}

TEST_P(SpansOutlinesBars, BarsAreWidthByHeightPixels) {
    struct Case {
        Box box;
        Block painted;
    };
    const Case cases[] = {
        {{10, 20, 5, 3}, {10, 20, 14, 22}},
        {{10, 20, 1, 1}, {10, 20, 10, 20}},
        {{10, 20, 0, 3}, none},
        {{10, 20, 5, 0}, none},
        {{10, 20, 5, -3}, none},
        {{10, 20, 0, 0}, none},
        {{0, 0, 320, 200}, {0, 0, 319, 199}},
        // Cut at the right edge and at the bottom.
        {{307, 165, 38, 34}, {307, 165, 319, 198}},
        {{84, 173, 17, 28}, {84, 173, 100, 199}},
        {{300, 190, 30, 30}, {300, 190, 319, 199}},
        {{0, 199, 320, 49}, {0, 199, 319, 199}},
        {{319, 0, 49, 1}, {319, 0, 319, 0}},
        // Arguments no caller passes are still kept on the screen.
        {{0, 0, 32767, 32767}, {0, 0, 319, 199}},
        {{5, -10, 3, 12}, {5, 0, 7, 1}},
        {{5, -32768, 3, 32767}, none},
        {{5, 32767, 3, 32767}, none},
        {{-10, -10, 20, 20}, {0, 0, 9, 9}},
        {{5, 190, 10, 32767}, {5, 190, 14, 199}},  // y + height past 32767
        {{0, 32000, 10, 32767}, none},
        {{300, 5, 32767, 3}, {300, 5, 319, 7}},  // x + width past 32767
        {{-100, -100, 32767, 32767}, {0, 0, 319, 199}},
        {{-32768, -32768, 32767, 32767}, none},
        {{10, 10, -5, 5}, none},
        {{10, 32767, 5, -32768}, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe("drawBar", c.box));
        restart();
        drawBar(c.box.x, c.box.y, c.box.width, c.box.height, 208);
        paint(expected, c.painted, 208);
        expectScreen();
    }
}

// For the same arguments the bar is one row and one column smaller than the outline, so the
// outline drawn over it frames it exactly.
TEST_P(SpansOutlinesBars, OutlineFramesTheBarOfTheSameArguments) {
    drawBar(100, 60, 12, 7, 3);
    drawRect(100, 60, 12, 7, 4);
    paint(expected, {100, 60, 112, 67}, 4);
    paint(expected, {101, 61, 111, 66}, 3);
    expectScreen();
}

}  // namespace
