// Drawing calls whose arguments leave the screen or the 16-bit sums. Each case starts from a
// cleared screen with a known pattern in the 1536 bytes of the segment past the screen, and
// checks every screen byte against a hand-stated expectation or an exact model, and that the
// pattern is untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ideal_shapes.h"
#include "vgafx.h"

namespace {

constexpr uint8_t kColor = 0xC3;
constexpr uint32_t kScreen = 64000;

uint8_t tailPattern(uint32_t offset) {
    return static_cast<uint8_t>(offset * 7 + 3);
}

// A cleared screen in mode 13h with the pattern planted past its end.
void freshScreen() {
    setenv("VGAFX_DISPLAY", "none", 1);  // before the PC reads its settings
    initVgafx();
    for (uint32_t o = kScreen; o < pc::kSegmentBytes; ++o) {
        pc::detail::segmentA000.bytes[o] = tailPattern(o);
    }
}

// True when the screen holds exactly `want` and the bytes past it are untouched.
bool matches(const ideal::Canvas& want) {
    const auto memory = pc::videoMemory();
    if (!std::equal(want.bytes.begin(), want.bytes.end(), memory.begin())) return false;
    for (uint32_t o = kScreen; o < pc::kSegmentBytes; ++o) {
        if (memory[o] != tailPattern(o)) return false;
    }
    return true;
}

void expectScreen(const ideal::Canvas& want) {
    const auto memory = pc::videoMemory();
    int wrong = 0;
    for (uint32_t o = 0; o < kScreen; ++o) {
        if (memory[o] == want.bytes[o]) continue;
        if (++wrong <= 5) {
            ADD_FAILURE() << "pixel (" << o % 320 << ", " << o / 320 << ") is " << int{memory[o]}
                          << ", expected " << int{want.bytes[o]};
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels that differ";
    int strayed = 0;
    for (uint32_t o = kScreen; o < pc::kSegmentBytes; ++o)
        strayed += memory[o] != tailPattern(o);
    EXPECT_EQ(strayed, 0) << "bytes past the screen that changed";
}

struct Case {
    std::string name;
    std::function<void()> draw;
    std::function<void(ideal::Canvas&)> expect;  // paints the expected pixels in kColor
};

void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshScreen();
        c.draw();
        ideal::Canvas want;
        c.expect(want);
        expectScreen(want);
    }
}

// Hand-stated expectations in screen coordinates: columns x0 ... x1, rows y0 ... y1 inclusive.
auto cells(int x0, int y0, int x1, int y1) {
    return [=](ideal::Canvas& c) { c.fill(x0, y0, x1 + 1, y1 + 1, kColor); };
}
auto nothing() {
    return [](ideal::Canvas&) {};
}

TEST(Extremes, HorizLineClipsOnEverySide) {
    runCases({
        {"starts left of the screen", [] { horizLine(-5, 10, 10, kColor); }, cells(0, 10, 4, 10)},
        {"one pixel left of the screen", [] { horizLine(-1, 10, 2, kColor); }, cells(0, 10, 0, 10)},
        {"ends exactly at column 0", [] { horizLine(-5, 10, 5, kColor); }, nothing()},
        {"from far left across the row", [] { horizLine(-100, 10, 32767, kColor); },
         cells(0, 10, 319, 10)},
        {"from -32768, ending at -1", [] { horizLine(-32768, 10, 32767, kColor); }, nothing()},
        {"starts at column 320", [] { horizLine(320, 10, 5, kColor); }, nothing()},
        {"starts at 32767", [] { horizLine(32767, 10, 32767, kColor); }, nothing()},
        {"negative width", [] { horizLine(10, 10, -5, kColor); }, nothing()},
        {"width -32768", [] { horizLine(300, 10, -32768, kColor); }, nothing()},
        {"x + width past 32767", [] { horizLine(300, 10, 32767, kColor); },
         cells(300, 10, 319, 10)},
        {"x + width exactly 32768", [] { horizLine(1, 10, 32767, kColor); }, cells(1, 10, 319, 10)},
        {"row -32768", [] { horizLine(0, -32768, 5, kColor); }, nothing()},
        {"row 32767", [] { horizLine(0, 32767, 5, kColor); }, nothing()},
        {"last pixel of the screen alone", [] { horizLine(319, 199, 32767, kColor); },
         cells(319, 199, 319, 199)},
        {"last two pixels of the screen", [] { horizLine(318, 199, 32000, kColor); },
         cells(318, 199, 319, 199)},
        {"from -32768, ending left of the screen",
         [] { horizLine(-32768, 199, 32767 - 319, kColor); }, nothing()},
        {"last row, odd count after the left clip", [] { horizLine(-3, 199, 326, kColor); },
         cells(0, 199, 319, 199)},
    });
}

TEST(Extremes, DrawBarClipsRowsAndColumns) {
    runCases({
        {"top left corner", [] { drawBar(-10, -10, 20, 20, kColor); }, cells(0, 0, 9, 9)},
        {"y + height past 32767", [] { drawBar(5, 190, 10, 32767, kColor); },
         cells(5, 190, 14, 199)},
        {"y + height wraps in 16 bits, all below", [] { drawBar(0, 32000, 10, 32767, kColor); },
         nothing()},
        {"from row -32768 ending at row -1", [] { drawBar(0, -32768, 10, 32767, kColor); },
         nothing()},
        {"x + width past 32767", [] { drawBar(300, 5, 32767, 3, kColor); }, cells(300, 5, 319, 7)},
        {"covers the screen from far off", [] { drawBar(-100, -100, 32767, 32767, kColor); },
         cells(0, 0, 319, 199)},
        {"from -32768 on both axes, ending at -1",
         [] { drawBar(-32768, -32768, 32767, 32767, kColor); }, nothing()},
        {"negative height", [] { drawBar(10, 10, 5, -5, kColor); }, nothing()},
        {"negative width", [] { drawBar(10, 10, -5, 5, kColor); }, nothing()},
        {"height -32768", [] { drawBar(10, 32767, 5, -32768, kColor); }, nothing()},
    });
}

TEST(Extremes, DrawRectKeepsEachSideWhereItLies) {
    runCases({
        {"top left corner off the screen", [] { drawRect(-10, -10, 20, 20, kColor); },
         [](ideal::Canvas& c) {
             c.fill(0, 10, 10, 11, kColor);  // bottom edge, columns 0 ... 9
             c.fill(10, 0, 11, 11, kColor);  // right side, rows 0 ... 10
         }},
        {"y + height past 32767", [] { drawRect(5, 190, 10, 32767, kColor); },
         [](ideal::Canvas& c) {
             c.fill(5, 190, 15, 191, kColor);   // top edge
             c.fill(5, 190, 6, 200, kColor);    // left side down to the last row
             c.fill(15, 190, 16, 200, kColor);  // right side
         }},
        {"x + width past 32767", [] { drawRect(300, 5, 32767, 3, kColor); },
         [](ideal::Canvas& c) {
             c.fill(300, 5, 320, 6, kColor);  // top edge
             c.fill(300, 8, 320, 9, kColor);  // bottom edge
             c.fill(300, 5, 301, 9, kColor);  // left side; the right one is off the screen
         }},
        {"negative width and height reach left and up",
         [] { drawRect(100, 100, -50, -50, kColor); },
         [](ideal::Canvas& c) {
             c.fill(100, 50, 101, 101, kColor);  // sides over rows 50 ... 100
             c.fill(50, 50, 51, 101, kColor);    // edges over no columns at all
         }},
        {"from the origin to 32767", [] { drawRect(0, 0, 32767, 32767, kColor); },
         [](ideal::Canvas& c) {
             c.fill(0, 0, 320, 1, kColor);  // top edge
             c.fill(0, 0, 1, 200, kColor);  // left side
         }},
        {"whole outline beyond 32767", [] { drawRect(10, 32767, 5, 32767, kColor); }, nothing()},
        {"from -32768 ending at -1", [] { drawRect(-32768, -32768, 32767, 32767, kColor); },
         nothing()},
        {"sides from row 32767 up to row -1", [] { drawRect(10, 32767, 5, -32768, kColor); },
         [](ideal::Canvas& c) {
             c.fill(10, 0, 11, 200, kColor);
             c.fill(15, 0, 16, 200, kColor);
         }},
    });
}

// Lines whose true course is easy to state by hand.
TEST(Extremes, LongLinesFollowTheirTrueCourse) {
    runCases({
        {"horizontal, end to end", [] { drawLine(-32768, 5, 32767, 5, kColor); },
         cells(0, 5, 319, 5)},
        {"vertical, drawn upwards", [] { drawLine(7, 32767, 7, -32768, kColor); },
         cells(7, 0, 7, 199)},
        {"45 degrees through the origin", [] { drawLine(-32768, -32768, 32767, 32767, kColor); },
         [](ideal::Canvas& c) {
             for (int k = 0; k < 200; ++k)
                 c.plot(k, k, kColor);
         }},
        {"45 degrees, x + y = -1, never on the screen",
         [] { drawLine(32767, -32768, -32768, 32767, kColor); }, nothing()},
        {"45 degrees, x + y = 199", [] { drawLine(-32568, 32767, 32767, -32568, kColor); },
         [](ideal::Canvas& c) {
             for (int k = 0; k < 200; ++k)
                 c.plot(k, 199 - k, kColor);
         }},
        {"horizontal wholly right of the screen", [] { drawLine(320, 0, 32767, 0, kColor); },
         nothing()},
    });
}

// Lines with far-off end points whose true course crosses the screen, in both directions,
// against the exact model of the ideal line.
TEST(Extremes, FarLinesMatchTheIdealLine) {
    struct Ends {
        int16_t x, y, x2, y2;
    };
    const Ends ends[] = {
        {-30000, -20000, 30000, 25000}, {-32768, 100, 32767, 99},
        {160, -32768, 161, 32767},      {-32768, -32768, 32767, 32766},
        {-20000, 150, 20000, 50},       {100, -32768, 200, 32767},
        {-16384, 50, 16384, 60},        {0, 0, 16385, 100},
        {-32768, 0, 32767, 200},        {319, -32768, 0, 32767},
        {-12345, 32767, 23456, -32768},
    };
    for (const Ends& e : ends) {
        for (const bool reversed : {false, true}) {
            const Ends d = reversed ? Ends{e.x2, e.y2, e.x, e.y} : e;
            SCOPED_TRACE("(" + std::to_string(d.x) + ", " + std::to_string(d.y) + ") to (" +
                         std::to_string(d.x2) + ", " + std::to_string(d.y2) + ")");
            freshScreen();
            drawLine(d.x, d.y, d.x2, d.y2, kColor);
            ideal::Canvas want;
            ideal::line(want, d.x, d.y, d.x2, d.y2, kColor);
            expectScreen(want);
        }
    }
}

// Every pair of points from a grid of edge, off-by-one and far-off coordinates: lines that enter
// and leave through every side, run along the edges, or miss the screen, drawn both ways.
TEST(Extremes, LinesBetweenEdgeAndFarPointsMatchTheIdealLine) {
    const int16_t xs[] = {-32768, -1, 0, 160, 319, 320, 32767};
    const int16_t ys[] = {-32768, -1, 0, 100, 199, 200, 32767};
    struct Point {
        int16_t x, y;
    };
    std::vector<Point> points;
    for (const int16_t x : xs) {
        for (const int16_t y : ys)
            points.push_back({x, y});
    }
    int wrong = 0;
    for (const Point& a : points) {
        for (const Point& b : points) {
            freshScreen();
            drawLine(a.x, a.y, b.x, b.y, kColor);
            ideal::Canvas want;
            ideal::line(want, a.x, a.y, b.x, b.y, kColor);
            const bool same = matches(want);
            if (!same && ++wrong <= 5) {
                ADD_FAILURE() << "(" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y
                              << ") differs from the ideal line";
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "lines that differ";
}

TEST(Extremes, HugeCirclesPlotOnlyTheirTruePoints) {
    runCases({
        {"centre and radius 32767", [] { drawCircle(32767, 32767, 32767, kColor); }, nothing()},
        {"centre -32768, radius 32767", [] { drawCircle(-32768, -32768, 32767, kColor); },
         nothing()},
        {"centre on the screen, radius 32767", [] { drawCircle(160, 100, 32767, kColor); },
         nothing()},
        {"centre at the origin, radius 32767", [] { drawCircle(0, 0, 32767, kColor); }, nothing()},
        {"bottom point at row -1", [] { drawCircle(100, -32768, 32767, kColor); }, nothing()},
        {"radius -32768", [] { drawCircle(160, 100, -32768, kColor); }, nothing()},
        {"rightmost point at column -1", [] { drawCircle(-32768, 32767, 32767, kColor); },
         nothing()},
        // Top of the circle at (160, 100): c = 32667 only for i = 0, and c = 32666 for
        // i = 1 ... 255 (i^2 <= 2r - 1), which covers row 101 but for column 160.
        {"top point at (160, 100)", [] { drawCircle(160, 32767, 32667, kColor); },
         [](ideal::Canvas& c) {
             c.plot(160, 100, kColor);
             c.fill(0, 101, 160, 102, kColor);
             c.fill(161, 101, 320, 102, kColor);
         }},
    });
}

TEST(Extremes, FarCirclesCrossingTheScreenMatchTheModel) {
    struct Circle {
        int16_t x, y, radius;
    };
    const Circle circles[] = {
        {32767, 100, 32607},     {-32608, 100, 32767}, {100, -32700, 32767},
        {-20000, -20000, 28400}, {200, 32000, 31900},
    };
    for (const Circle& k : circles) {
        SCOPED_TRACE("centre (" + std::to_string(k.x) + ", " + std::to_string(k.y) + "), radius " +
                     std::to_string(k.radius));
        freshScreen();
        drawCircle(k.x, k.y, k.radius, kColor);
        ideal::Canvas want;
        ideal::circle(want, k.x, k.y, k.radius, kColor);
        expectScreen(want);
        int painted = 0;
        for (const uint8_t b : want.bytes)
            painted += b != 0;
        EXPECT_GT(painted, 0) << "the arc was meant to cross the screen";
    }
}

}  // namespace
