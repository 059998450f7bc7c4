// Lines: end points, octants, the direction of drawing, clipping pixel by pixel, and end points
// anywhere in the 16-bit range.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "screen_fixture.h"

namespace {

// The cases below, under each form of the library's loops.
class Lines : public FormScreenTest {};
INSTANTIATE_TEST_SUITE_P(Library, Lines, kBothForms, formName);

struct Line {
    int16_t x, y, x2, y2;
};

testing::Message describe(const Line& l) {
    return testing::Message() << "drawLine(" << l.x << ", " << l.y << ", " << l.x2 << ", " << l.y2
                              << ")";
}

TEST_P(Lines, LinesPaintTheHandListedPixels) {
    struct Case {
        Line line;
        std::vector<model::Point> pixels;
    };
    const Case cases[] = {
        {{5, 5, 5, 5}, {{5, 5}}},
        {{0, 0, 0, 3}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
        {{10, 0, 0, 0},
         {{10, 0}, {9, 0}, {8, 0}, {7, 0}, {6, 0}, {5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}}},
        // Equal lengths: every step is diagonal.
        {{0, 0, 3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {{3, 3, 0, 0}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {{9, 0, 6, 3}, {{9, 0}, {8, 1}, {7, 2}, {6, 3}}},
        // The half-way step goes towards the end point, so the set depends on the direction.
        {{0, 0, 2, 1}, {{0, 0}, {1, 1}, {2, 1}}},
        {{2, 1, 0, 0}, {{2, 1}, {1, 0}, {0, 0}}},
        {{0, 0, 1, 2}, {{0, 0}, {1, 1}, {1, 2}}},
        {{1, 2, 0, 0}, {{1, 2}, {0, 1}, {0, 0}}},
        {{0, 0, 4, 1}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
        {{4, 1, 0, 0}, {{4, 1}, {3, 1}, {2, 0}, {1, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.line));
        restart();
        drawLine(c.line.x, c.line.y, c.line.x2, c.line.y2, 40);
        for (const model::Point& p : c.pixels)
            expected.set(p.x, p.y, 40);
        expectScreen();
    }
}

// Lines in every octant, on the axes, on the diagonals and corner to corner: each paints
// max(|dx|, |dy|) + 1 distinct pixels, both end points among them, each nearest to the ideal line.
TEST_P(Lines, LinesPaintOneDistinctPixelPerStepAlongTheLongerAxis) {
    const Line lines[] = {
        {160, 100, 200, 110}, {160, 100, 170, 140}, {160, 100, 150, 140}, {160, 100, 120, 110},
        {160, 100, 120, 90},  {160, 100, 150, 60},  {160, 100, 170, 60},  {160, 100, 200, 90},
        {160, 100, 160, 0},   {160, 100, 319, 100}, {160, 100, 0, 100},   {160, 100, 160, 199},
        {0, 0, 319, 199},     {319, 0, 0, 199},     {0, 199, 319, 0},     {319, 199, 0, 0},
        {0, 100, 319, 101},   {100, 0, 101, 199},   {62, 107, 69, 71},    {193, 90, 259, 184},
        {10, 10, 30, 20},     {30, 20, 10, 10},     {7, 3, 50, 46},       {50, 3, 7, 46},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(describe(l));
        restart();
        drawLine(l.x, l.y, l.x2, l.y2, 99);
        const int steps = std::max(std::abs(l.x2 - l.x), std::abs(l.y2 - l.y));
        EXPECT_EQ(paintedCount(), steps + 1);
        EXPECT_EQ(pixel(l.x, l.y), 99);
        EXPECT_EQ(pixel(l.x2, l.y2), 99);
        model::line(expected, l.x, l.y, l.x2, l.y2, 99);
        expectScreen();
    }
}

TEST_P(Lines, LinesPartlyOffTheScreenPaintOnlyTheirOnScreenPixels) {
    struct Case {
        Line line;
        int x0, y0, x1, y1;  // the on-screen part, a row, column or (for the diagonal) nothing
        bool diagonal;
    };
    const Case cases[] = {
        {{-10, 5, 10, 5}, 0, 5, 10, 5, false},
        {{310, 7, 330, 7}, 310, 7, 319, 7, false},
        {{4, -20, 4, 3}, 4, 0, 4, 3, false},
        {{4, 190, 4, 260}, 4, 190, 4, 199, false},
        {{0, -32768, 0, 32767}, 0, 0, 0, 199, false},
        {{-32768, 0, 32767, 0}, 0, 0, 319, 0, false},
        // The ideal line crosses half-way between rows 0 and 1 at x = -0.5.
        {{-32768, 0, 32767, 1}, 0, 1, 319, 1, false},
        {{315, -3, 325, 7}, 318, 0, 319, 1, true},
        {{-32768, -32768, 32767, 32767}, 0, 0, 199, 199, true},
        {{7, 32767, 7, -32768}, 7, 0, 7, 199, false},  // drawn upwards
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.line));
        restart();
        drawLine(c.line.x, c.line.y, c.line.x2, c.line.y2, 12);
        if (c.diagonal) {
            for (int k = 0; k <= c.x1 - c.x0; ++k)
                expected.set(c.x0 + k, c.y0 + k, 12);
        } else {
            expected.fill(c.x0, c.y0, c.x1, c.y1, 12);
        }
        expectScreen();
    }
}

TEST_P(Lines, LinesWhollyOffTheScreenPaintNothing) {
    const Line lines[] = {
        {-50, -50, -10, -1},
        {320, 0, 400, 199},
        {0, 200, 319, 250},
        {-1, 0, -1, 199},
        {0, -1, 319, -1},
        {-20, 10, 10, -20},
        {32767, -32768, -32768, 32767},
        {-32768, -32768, -32768, 32767},
        {32767, 32767, 32767, 32767},
        {320, 0, 32767, 0},
        // Lines that pass each corner one pixel outside it: each axis reaches the screen, but
        // never both at one step.
        {-100, 99, 99, -100},
        {-32768, 32767, 32767, -32768},
        {220, -100, 420, 100},
        {420, 99, 220, 299},
        {100, 300, -100, 100},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(describe(l));
        restart();
        drawLine(l.x, l.y, l.x2, l.y2, 200);
        expectScreen();
    }
}

// Lines with near or far-off end points whose true course crosses or passes the screen, drawn
// both ways.
TEST_P(Lines, LinesPartlyOffTheScreenMatchTheClippedIdealLine) {
    const Line lines[] = {
        {-100, -50, 400, 250},
        {-40, 150, 200, -90},
        {300, -5, 340, 60},
        {-3, 198, 5, 202},
        {-30000, -20000, 30000, 25000},
        {-32768, 100, 32767, 99},
        {160, -32768, 161, 32767},
        {-32768, -32768, 32767, 32766},
        {-20000, 150, 20000, 50},
        {100, -32768, 200, 32767},
        {-16384, 50, 16384, 60},
        {0, 0, 16385, 100},
        {-32768, 0, 32767, 200},
        {319, -32768, 0, 32767},
        {-12345, 32767, 23456, -32768},
        {-32568, 32767, 32767, -32568},
    };
    for (const Line& e : lines) {
        for (const Line& l : {e, Line{e.x2, e.y2, e.x, e.y}}) {
            SCOPED_TRACE(describe(l));
            restart();
            drawLine(l.x, l.y, l.x2, l.y2, 0xC3);
            model::line(expected, l.x, l.y, l.x2, l.y2, 0xC3);
            expectScreen();
        }
    }
}

// Every pair of points from a grid of edge, off-by-one and far-off coordinates: lines that enter
// and leave through every side, run along the edges, or miss the screen, drawn both ways.
TEST_P(Lines, LinesBetweenEdgeAndFarPointsMatchTheIdealLine) {
    const int16_t xs[] = {-32768, -1, 0, 160, 319, 320, 32767};
    const int16_t ys[] = {-32768, -1, 0, 100, 199, 200, 32767};
    std::vector<model::Point> points;
    for (const int16_t x : xs) {
        for (const int16_t y : ys)
            points.push_back({x, y});
    }
    int wrong = 0;
    for (const model::Point& a : points) {
        for (const model::Point& b : points) {
            restart();
            drawLine(static_cast<int16_t>(a.x), static_cast<int16_t>(a.y),
                     static_cast<int16_t>(b.x), static_cast<int16_t>(b.y), 0xC3);
            model::line(expected, a.x, a.y, b.x, b.y, 0xC3);
            const std::string diff = model::differences(visible(), expected.px);
            if (!diff.empty() && ++wrong <= 5) {
                ADD_FAILURE() << "(" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y
                              << "): " << diff;
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "lines that differ from the ideal line";
}

}  // namespace
