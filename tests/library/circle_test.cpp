// Circle outlines: small radii, negative radii, clipping at the corners, and how the arcs join.
#include <cstdint>
#include <cstdlib>
#include <queue>
#include <vector>

#include "screen_fixture.h"

namespace {

// The cases below, under each form of the library's loops.
class Circles : public FormScreenTest {};
INSTANTIATE_TEST_SUITE_P(Library, Circles, kBothForms, formName);

struct Circle {
    int16_t x, y, radius;
};

testing::Message describe(const Circle& c) {
    return testing::Message() << "drawCircle(" << c.x << ", " << c.y << ", " << c.radius << ")";
}

TEST_P(Circles, SmallCirclesPaintTheHandListedPixels) {
    struct Case {
        Circle circle;
        std::vector<model::Point> pixels;
    };
    const Case cases[] = {
        {{50, 60, 0}, {{50, 60}}},
        {{50, 60, 1}, {{50, 59}, {51, 60}, {50, 61}, {49, 60}}},
        {{50, 60, -1}, {{50, 59}, {51, 60}, {50, 61}, {49, 60}}},
        // The second step's root, sqrt(4 - 1), truncates to 1: the diagonal points (±1, ±1).
        {{50, 60, 2},
         {{50, 58}, {52, 60}, {50, 62}, {48, 60}, {51, 59}, {51, 61}, {49, 59}, {49, 61}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.circle));
        restart();
        drawCircle(c.circle.x, c.circle.y, c.circle.radius, 179);
        for (const model::Point& p : c.pixels)
            expected.set(p.x, p.y, 179);
        expectScreen();
    }
}

// Radius 10 walks i = 0 ... 7 with c = 10, 9, 9, 9, 9, 8, 8, 7, each point mirrored eight ways.
TEST_P(Circles, RadiusTenPaintsEightMirrorsOfTheListedSteps) {
    const int cs[8] = {10, 9, 9, 9, 9, 8, 8, 7};
    const int x = 100, y = 80;
    drawCircle(x, y, 10, 14);
    for (int i = 0; i < 8; ++i) {
        const int c = cs[i];
        EXPECT_EQ(pixel(x + i, y - c), 14) << "step " << i;
        for (const int sx : {1, -1}) {
            for (const int sy : {1, -1}) {
                expected.set(x + sx * i, y + sy * c, 14);
                expected.set(x + sx * c, y + sy * i, 14);
            }
        }
    }
    expectScreen();
}

// The model's last step against the values worked out by hand for the radii the cases use.
TEST(CircleModel, LastStepIsRadiusTimesPoint707107Truncated) {
    struct Case {
        int radius, lastStep;
    };
    const Case cases[] = {{0, 0},  {1, 0},   {-1, 0},  {-2, -1}, {2, 1},
                          {10, 7}, {29, 20}, {47, 33}, {49, 34}};
    for (const Case& c : cases)
        EXPECT_EQ(model::circleLastStep(c.radius), c.lastStep) << c.radius;
    // The eight arcs meet near the diagonal: the last step's other coordinate is xl or xl + 1.
    for (int r = 1; r <= 49; ++r) {
        const int64_t xl = model::circleLastStep(r);
        const int64_t c = model::isqrt(int64_t{r} * r - xl * xl);
        EXPECT_TRUE(c - xl == 0 || c - xl == 1) << "radius " << r << ": c " << c << ", xl " << xl;
    }
}

// The library finds the last step without floating point; the double product it stands for is
// computed here, for every 16-bit radius.
TEST(CircleLastStep, EqualsTheTruncatedDoubleProductForEveryRadius) {
    int mismatches = 0;
    for (int32_t r = INT16_MIN; r <= INT16_MAX; ++r) {
        const auto radius = static_cast<int16_t>(r);
        const auto expected = static_cast<int32_t>(radius * 0.707107);
        const int32_t actual = vgafx_detail::circleLastStep(radius);
        if (actual != expected && ++mismatches <= 10) {
            ADD_FAILURE() << "radius " << r << ": " << actual << ", the double product gives "
                          << expected;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The library's walk steps the root down by at most one per step; for every 16-bit radius, at
// every step up to the last, its root must be the truncated square root: c * c <= r * r - i * i <
// (c + 1) * (c + 1).
TEST(CircleSteps, GiveTheTruncatedSquareRootAtEveryStepOfEveryRadius) {
    int mismatches = 0;
    for (int32_t r = 0; r <= INT16_MAX; ++r) {
        const int32_t last = vgafx_detail::circleLastStep(static_cast<int16_t>(r));
        int32_t expectedStep = 0;
        vgafx_detail::circleSteps(r, last, [&](int32_t i, int32_t c) {
            const int64_t square = int64_t{r} * r - int64_t{i} * i;
            const bool root = int64_t{c} * c <= square && square < (int64_t{c} + 1) * (c + 1);
            if ((i != expectedStep || !root) && ++mismatches <= 10) {
                ADD_FAILURE() << "radius " << r << ", step " << i << " (expected step "
                              << expectedStep << "): root " << c;
            }
            ++expectedStep;
        });
        if (expectedStep != last + 1 && ++mismatches <= 10)
            ADD_FAILURE() << "radius " << r << ": " << expectedStep << " steps, not " << last + 1;
    }
    EXPECT_EQ(mismatches, 0);
}

// True when every painted pixel can be reached from `start` through painted 8-neighbours.
bool paintedPixelsConnected(const std::span<const uint8_t> screen, model::Point start) {
    std::vector<bool> seen(screen.size(), false);
    std::queue<model::Point> todo;
    auto visit = [&](int x, int y) {
        if (x < 0 || x >= model::kWidth || y < 0 || y >= model::kHeight) return;
        const auto at = static_cast<size_t>(y * model::kWidth + x);
        if (screen[at] == 0 || seen[at]) return;
        seen[at] = true;
        todo.push({x, y});
    };
    visit(start.x, start.y);
    while (!todo.empty()) {
        const model::Point p = todo.front();
        todo.pop();
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx)
                visit(p.x + dx, p.y + dy);
        }
    }
    for (size_t i = 0; i < screen.size(); ++i) {
        if (screen[i] != 0 && !seen[i]) return false;
    }
    return true;
}

// Every radius the demo draws: each painted point lies on or inside the true circle and on its
// outline (one pixel further out along the longer axis is outside), the eight arcs join into one
// closed ring, and the whole screen is the model's.
TEST_P(Circles, CirclesOfTheDemosRadiiLieOnOrJustInsideTheTrueCircle) {
    const int x = 160, y = 100;
    for (int16_t r = 0; r <= 49; ++r) {
        SCOPED_TRACE(describe({x, y, r}));
        restart();
        drawCircle(x, y, r, 169);
        const int64_t r2 = int64_t{r} * r;
        for (int py = 0; py < model::kHeight; ++py) {
            for (int px = 0; px < model::kWidth; ++px) {
                if (pixel(px, py) == 0) continue;
                const int64_t a = std::min(std::abs(px - x), std::abs(py - y));
                const int64_t b = std::max(std::abs(px - x), std::abs(py - y));
                EXPECT_LE(a * a + b * b, r2) << "(" << px << ", " << py << ") is outside";
                EXPECT_GT(a * a + (b + 1) * (b + 1), r2)
                    << "(" << px << ", " << py << ") is inside";
            }
        }
        EXPECT_EQ(pixel(x, y - r), 169);
        EXPECT_TRUE(paintedPixelsConnected(visible(), {x, y - r})) << "the arcs leave a gap";
        model::circle(expected, x, y, r, 169);
        expectScreen();
    }
}

TEST_P(Circles, RadiusMinusTwoAndBelowPaintNothing) {
    for (const int16_t r : {-2, -3, -10, -47, -49, -1000, -32768}) {
        SCOPED_TRACE(describe({160, 100, r}));
        restart();
        drawCircle(160, 100, r, 200);
        expectScreen();
    }
}

TEST_P(Circles, CirclesAtTheCornersPaintOnlyTheirOnScreenQuarter) {
    const Circle circles[] = {
        {0, 0, 10},     {319, 0, 10}, {0, 199, 10}, {319, 199, 10}, {0, 0, 49},
        {319, 199, 49}, {0, 100, 30}, {160, 0, 30}, {230, 109, 29}, {142, 54, 47},
    };
    for (const Circle& c : circles) {
        SCOPED_TRACE(describe(c));
        restart();
        drawCircle(c.x, c.y, c.radius, 8);
        model::circle(expected, c.x, c.y, c.radius, 8);
        expectScreen();
    }
}

TEST_P(Circles, CircleCentredOnTheTopLeftCornerPaintsItsLowerRightQuarter) {
    drawCircle(0, 0, 10, 8);
    const int cs[8] = {10, 9, 9, 9, 9, 8, 8, 7};
    for (int i = 0; i < 8; ++i) {
        expected.set(i, cs[i], 8);
        expected.set(cs[i], i, 8);
    }
    expectScreen();
}

TEST_P(Circles, HugeCirclesPlotOnlyTheirTruePoints) {
    const Circle circles[] = {
        {160, 100, 200},      {0, 0, 32767},      {160, 100, 32767},      {-32768, -32768, 32767},
        {100, -32768, 32767}, {160, 100, -32768}, {-32768, 32767, 32767}, {32767, 32767, 32767},
    };
    for (const Circle& c : circles) {
        SCOPED_TRACE(describe(c));
        restart();
        drawCircle(c.x, c.y, c.radius, 0xC3);
        expectScreen();  // every point of these lies off the screen
    }
    // Top of the circle at (160, 100): c = 32667 only for i = 0, and c = 32666 for i = 1 ... 255
    // (i^2 <= 2r - 1), which covers row 101 but for column 160.
    restart();
    drawCircle(160, 32767, 32667, 0xC3);
    expected.set(160, 100, 0xC3);
    expected.fill(0, 101, 159, 101, 0xC3);
    expected.fill(161, 101, 319, 101, 0xC3);
    expectScreen();
}

// Radii and centres far outside what the demo draws, whose arcs cross the screen.
TEST_P(Circles, FarCirclesCrossingTheScreenMatchTheModel) {
    const Circle circles[] = {
        {-100, 100, 150},     {32767, 100, 32607}, {-32608, 100, 32767},
        {100, -32700, 32767}, {200, 32000, 31900}, {-20000, -20000, 28400},
    };
    for (const Circle& c : circles) {
        SCOPED_TRACE(describe(c));
        restart();
        drawCircle(c.x, c.y, c.radius, 0xC3);
        model::circle(expected, c.x, c.y, c.radius, 0xC3);
        EXPECT_GT(expected.painted(), 0) << "the arc was meant to cross the screen";
        expectScreen();
    }
}

}  // namespace
