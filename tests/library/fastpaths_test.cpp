// The library's fast paths against the step-by-step model of its routines: every call of a large
// table of shapes - random ones, ones at and around each edge of the screen, ones far off it and
// ones at the ends of the 16-bit range - must leave the whole segment exactly as the model leaves
// its copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "models/beyond_screen.h"
#include "models/screen.h"
#include "models/shape.h"
#include "vgafx.h"

namespace {

using shapes::Kind;
using shapes::Shape;

// Draws the shapes one after another, on the library's screen and on the model's, starting both
// from a cleared screen every few shapes, and stops at the first call after which they differ or
// after which a byte past the screen changed. With Table::BeforeInit the table is emptied again
// after each initVgafx, as it is before the first.
// Form::Small and Form::Fast choose the library's small or fast loops, as a PC short of code
// space or one with room builds them.
enum class Table { Filled, BeforeInit };
using vgafx_detail::Form;
template <class Library>
void expectFormSameAsModel(const std::vector<Shape>& shapes, Table table) {
    auto model = std::make_unique<model::Screen>();
    stepwise::ScreenSink sink{*model};
    shapes::Stepwise<stepwise::ScreenSink> stepModel{sink};
    Library library;
    const auto screen = pc::videoMemory();
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (i % 64 == 0) {
            initVgafx();
            model::plantBeyondScreen();
            model->px.fill(0);
            model->rowZero = table == Table::BeforeInit;
            if (model->rowZero) std::fill(std::begin(offsetTable), std::end(offsetTable), 0);
        }
        shapes::draw(library, shapes[i]);
        shapes::draw(stepModel, shapes[i]);
        const auto diff = std::mismatch(model->px.begin(), model->px.end(), screen.begin());
        if (diff.first != model->px.end()) {
            const auto offset = diff.first - model->px.begin();
            FAIL() << shapes::describe(shapes[i]) << ": byte " << offset << " (x " << offset % 320
                   << ", y " << offset / 320 << ") is " << int{*diff.second} << ", the model has "
                   << int{*diff.first};
        }
        if (const auto beyond = model::changedBeyondScreen()) {
            FAIL() << shapes::describe(shapes[i]) << ": offset " << *beyond
                   << " past the screen was written";
        }
    }
}

void expectSameAsModel(const std::vector<Shape>& shapes, Table table, Form form) {
    if (form == Form::Small)
        expectFormSameAsModel<shapes::LibraryForm<Form::Small>>(shapes, table);
    else
        expectFormSameAsModel<shapes::LibraryForm<Form::Fast>>(shapes, table);
}

// Coordinates and sizes at which clipping and 16-bit arithmetic change their course.
constexpr std::array<int16_t, 41> kEdgeValues = {
    -32768, -32767, -20000, -16385, -16384, -16383, -640,  -321, -320, -319, -200,
    -199,   -60,    -50,    -49,    -2,     -1,     0,     1,    2,    48,   49,
    50,     99,     100,    159,    160,    198,    199,   200,  201,  270,  318,
    319,    320,    321,    370,    16383,  16384,  32766, 32767};

class Values {
  public:
    explicit Values(uint32_t seed) : engine_(seed) {}
    int16_t between(int lo, int hi) {
        return static_cast<int16_t>(std::uniform_int_distribution<int>(lo, hi)(engine_));
    }
    int16_t any() { return between(INT16_MIN, INT16_MAX); }
    int16_t edge() { return kEdgeValues[between(0, kEdgeValues.size() - 1)]; }
    uint8_t color() { return static_cast<uint8_t>(between(1, 255)); }

  private:
    std::mt19937 engine_;
};

// Random shapes of one kind: with the demo's arguments, around the screen, from the edge
// values, and anywhere in the 16-bit range.
std::vector<Shape> randomShapes(Kind kind, int count, int sizeLimit) {
    Values v(1234u + static_cast<uint32_t>(kind));
    std::vector<Shape> shapes;
    for (int i = 0; i < count; ++i) {
        Shape s{kind, 0, 0, 0, 0, v.color()};
        switch (i % 4) {
            case 0:  // what the demo draws
                s.a = v.between(0, 319);
                s.b = v.between(0, 199);
                s.c = kind == Kind::Line ? v.between(0, 319) : v.between(0, 49);
                s.d = kind == Kind::Line ? v.between(0, 199) : v.between(0, 49);
                break;
            case 1:  // partly or wholly off the screen, near it
                s.a = v.between(-sizeLimit, 319 + sizeLimit);
                s.b = v.between(-sizeLimit, 199 + sizeLimit);
                s.c = kind == Kind::Line ? v.between(-sizeLimit, 319 + sizeLimit)
                                         : v.between(-sizeLimit / 4, sizeLimit);
                s.d = kind == Kind::Line ? v.between(-sizeLimit, 199 + sizeLimit)
                                         : v.between(-sizeLimit / 4, sizeLimit);
                break;
            case 2:
                s.a = v.edge();
                s.b = v.edge();
                s.c = v.edge();
                s.d = v.edge();
                break;
            default:
                s.a = v.any();
                s.b = v.any();
                s.c = v.any();
                s.d = v.any();
                break;
        }
        shapes.push_back(s);
    }
    return shapes;
}

// Start points and lengths that put the first or last pixel just before, on, or just past an
// edge: the starts -1, 0, 1 and the middle, and ends one before, on and one past each edge.
std::vector<int16_t> edgeStarts(int size) {
    return {-2, -1, 0, 1, static_cast<int16_t>(size / 2)};
}
std::vector<int16_t> edgeEnds(int size) {
    return {-1,
            0,
            1,
            static_cast<int16_t>(size - 2),
            static_cast<int16_t>(size - 1),
            static_cast<int16_t>(size),
            static_cast<int16_t>(size + 1)};
}

// Boxes (x, y, width, height) whose sides lie on, just inside or just outside the screen's edges;
// as extents, w and h are differences of end minus start, so negative ones appear too.
std::vector<Shape> edgeBoxes(Kind kind, int endAdjust) {
    std::vector<Shape> shapes;
    uint8_t color = 1;
    for (int16_t x : edgeStarts(320)) {
        for (int16_t xe : edgeEnds(320)) {
            for (int16_t y : edgeStarts(200)) {
                for (int16_t ye : edgeEnds(200)) {
                    const auto w = static_cast<int16_t>(xe - x + endAdjust);
                    const auto h = static_cast<int16_t>(ye - y + endAdjust);
                    shapes.push_back({kind, x, y, w, h, color});
                    color = static_cast<uint8_t>(color % 255 + 1);
                }
            }
        }
    }
    return shapes;
}

// The word store the spans are built on: little-endian, and wrapping at the end of the segment
// as a real-mode offset does, whether or not the compiler widens it.
TEST(WordStores, AreLittleEndianAndWrapAtTheSegmentEnd) {
    struct Case {
        uint16_t offset;
        uint16_t low;  // where the low byte lands
        uint16_t high;
    };
    const Case cases[] = {
        {0, 0, 1}, {63999, 63999, 64000}, {0xFFFE, 0xFFFE, 0xFFFF}, {0xFFFF, 0xFFFF, 0}};
    for (const Case& c : cases) {
        initVgafx();
        pc::storeWord(c.offset, 0x1234);
        const auto memory = pc::videoMemory();
        EXPECT_EQ(memory[c.low], 0x34) << "offset " << c.offset;
        EXPECT_EQ(memory[c.high], 0x12) << "offset " << c.offset;
        EXPECT_EQ(std::count(memory.begin(), memory.end(), 0), pc::kSegmentBytes - 2)
            << "offset " << c.offset;
    }
}

// A run of word stores: the same bytes as that many single word stores, for every length up to
// past four blocks of eight, at even and odd offsets, up to and over the end of the segment;
// with two different bytes, and with two equal ones, which a PC may store as a byte fill.
TEST(WordStores, RunsStoreWhatSingleWordStoresWould) {
    std::vector<std::pair<uint16_t, uint16_t>> runs;  // offset, count
    for (const uint16_t offset : {0, 1, 100, 63981, 0xFFBF, 0xFFC0, 0xFFF0, 0xFFFE, 0xFFFF}) {
        for (uint16_t count = 0; count <= 72; ++count)
            runs.emplace_back(offset, count);
    }
    runs.emplace_back(7, 32000);   // the whole screen
    runs.emplace_back(12, 40000);  // more than the segment: wraps and goes on
    for (const uint16_t value : {0xA15E, 0x5E5E}) {
        for (const auto& [offset, count] : runs) {
            initVgafx();
            pc::storeWords(offset, value, count);
            std::vector<uint8_t> expected(pc::kSegmentBytes, 0);
            for (uint32_t i = 0; i < count; ++i) {
                expected[(offset + 2 * i) & 0xFFFF] = static_cast<uint8_t>(value);
                expected[(offset + 2 * i + 1) & 0xFFFF] = static_cast<uint8_t>(value >> 8);
            }
            const auto memory = pc::videoMemory();
            ASSERT_TRUE(std::equal(memory.begin(), memory.end(), expected.begin()))
                << count << " words of " << std::hex << value << std::dec << " at offset "
                << offset;
        }
    }
}

std::vector<Shape> pixelShapes() {
    std::vector<Shape> shapes = randomShapes(Kind::Pixel, 4000, 100);
    for (int16_t x : kEdgeValues) {
        for (int16_t y : kEdgeValues)
            shapes.push_back({Kind::Pixel, x, y, 0, 0, 7});
    }
    return shapes;
}

// Lines whose stretches between two moves of the shorter axis have the lengths at which the
// painting of a stretch changes its stores (1, 2, 3, 4, 7, 8, 9, 16, 17, with the remainders
// around them), with 0 to 4 and 10 whole stretches between the first and the last (the stretch
// loop leaves after either stretch of a round), and slopes just below, on and above 1/2 and 1,
// in all eight octants: from the middle of the screen, from near each edge so that they leave it
// in the middle of a stretch, and stretched out to tens of thousands of pixels across the screen.
std::vector<Shape> stretchLineShapes() {
    std::vector<std::pair<int, int>> lengths;  // longer and shorter extent
    for (const int q : {1, 2, 3, 4, 7, 8, 9, 16, 17}) {
        for (const int n : {1, 2, 3, 4, 5, 11}) {
            for (const int r : {0, 1, n - 1}) {
                if (r < n) lengths.emplace_back(q * n + r, n);
            }
        }
    }
    for (const int n : {10, 33, 64, 99}) {
        for (const int m : {2 * n - 1, 2 * n, 2 * n + 1, n + 1, n})
            lengths.emplace_back(m, n);
    }
    const std::pair<int, int> starts[] = {{160, 100}, {2, 3},     {317, 196}, {300, 100},
                                          {20, 100},  {160, 190}, {160, 8}};
    std::vector<Shape> shapes;
    uint8_t color = 1;
    const auto add = [&](int x, int y, int dx, int dy) {
        const auto fits = [](int v) { return v >= INT16_MIN && v <= INT16_MAX; };
        if (!fits(x) || !fits(y) || !fits(x + dx) || !fits(y + dy)) return;
        shapes.push_back({Kind::Line, static_cast<int16_t>(x), static_cast<int16_t>(y),
                          static_cast<int16_t>(x + dx), static_cast<int16_t>(y + dy), color});
        color = static_cast<uint8_t>(color % 255 + 1);
    };
    for (const auto& [m, n] : lengths) {
        for (const bool alongX : {true, false}) {
            for (const int sx : {1, -1}) {
                for (const int sy : {1, -1}) {
                    const int dx = (alongX ? m : n) * sx;
                    const int dy = (alongX ? n : m) * sy;
                    for (const auto& [x, y] : starts)
                        add(x, y, dx, dy);
                    // The same slope over about 40000 steps, through the middle of the screen,
                    // with a remainder that makes the stretches uneven.
                    const int f = 40000 / m;
                    const int ldx = (alongX ? m * f : n * f + 1) * sx;
                    const int ldy = (alongX ? n * f + 1 : m * f) * sy;
                    add(160 - ldx / 2, 100 - ldy / 2, ldx, ldy);
                }
            }
        }
    }
    return shapes;
}

std::vector<Shape> lineShapes() {
    std::vector<Shape> shapes = randomShapes(Kind::Line, 20000, 400);
    const std::vector<Shape> stretched = stretchLineShapes();
    shapes.insert(shapes.end(), stretched.begin(), stretched.end());
    // Every pair of points on, just inside and just outside the four edges and corners.
    const int16_t xs[] = {-1, 0, 1, 160, 318, 319, 320};
    const int16_t ys[] = {-1, 0, 1, 100, 198, 199, 200};
    uint8_t color = 1;
    for (int16_t x1 : xs) {
        for (int16_t y1 : ys) {
            for (int16_t x2 : xs) {
                for (int16_t y2 : ys) {
                    shapes.push_back({Kind::Line, x1, y1, x2, y2, color});
                    color = static_cast<uint8_t>(color % 255 + 1);
                }
            }
        }
    }
    return shapes;
}

std::vector<Shape> circleShapes() {
    std::vector<Shape> shapes = randomShapes(Kind::Circle, 6000, 200);
    // Each radius with the circle touching each edge from inside, on it, and one past it.
    uint8_t color = 1;
    for (int16_t r = -3; r <= 110; ++r) {
        for (int16_t d = -1; d <= 1; ++d) {
            const auto left = static_cast<int16_t>(r + d);
            const auto right = static_cast<int16_t>(319 - r + d);
            const auto top = static_cast<int16_t>(r + d);
            const auto bottom = static_cast<int16_t>(199 - r + d);
            for (const auto& [x, y] :
                 {std::pair{left, int16_t{100}}, std::pair{right, int16_t{100}},
                  std::pair{int16_t{160}, top}, std::pair{int16_t{160}, bottom},
                  std::pair{left, top}, std::pair{right, bottom}}) {
                shapes.push_back({Kind::Circle, x, y, r, 0, color});
                color = static_cast<uint8_t>(color % 255 + 1);
            }
        }
    }
    // Each radius cut by one edge or two at a corner, the centre on the edge, one pixel inside it,
    // at the last step's distance (where the arcs towards the edge meet), or at its half.
    for (int16_t r = 1; r <= 99; ++r) {
        const auto last = static_cast<int16_t>(vgafx_detail::circleLastStep(r));
        for (const int16_t depth :
             {int16_t{0}, int16_t{1}, static_cast<int16_t>(r / 2), static_cast<int16_t>(last - 1),
              last, static_cast<int16_t>(last + 1)}) {
            if (depth >= r) continue;
            const auto left = depth;
            const auto right = static_cast<int16_t>(319 - depth);
            const auto top = depth;
            const auto bottom = static_cast<int16_t>(199 - depth);
            for (const auto& [x, y] :
                 {std::pair{left, int16_t{100}}, std::pair{right, int16_t{100}},
                  std::pair{int16_t{160}, top}, std::pair{int16_t{160}, bottom},
                  std::pair{left, top}, std::pair{right, top}, std::pair{left, bottom},
                  std::pair{right, bottom}}) {
                shapes.push_back({Kind::Circle, x, y, r, 0, color});
                color = static_cast<uint8_t>(color % 255 + 1);
            }
        }
    }
    return shapes;
}

// Rows of every width from 1 to 70 pixels and around the screen's width, so that a row's word
// run takes each length class of the word stores, at each class's edges and with an odd last
// pixel or not: starting on column 0, on column 1, one column before the screen, and ending on
// the last column. Spans on the first and the last row; bars and outlines of `height` from row
// 197, cut by the bottom edge when tall.
std::vector<Shape> everyRowWidth(Kind kind, int16_t height) {
    std::vector<int16_t> widths;
    for (int16_t w = 1; w <= 70; ++w)
        widths.push_back(w);
    for (int16_t w = 318; w <= 321; ++w)
        widths.push_back(w);
    std::vector<Shape> shapes;
    uint8_t color = 1;
    for (const int16_t w : widths) {
        for (const auto x : {int16_t{0}, int16_t{1}, int16_t{-1}, static_cast<int16_t>(320 - w)}) {
            if (kind == Kind::Span) {
                shapes.push_back({kind, x, 0, w, 0, color});
                shapes.push_back({kind, x, 199, w, 0, color});
            } else {
                shapes.push_back({kind, x, 197, w, height, color});
            }
            color = static_cast<uint8_t>(color % 255 + 1);
        }
    }
    return shapes;
}

std::vector<Shape> spanShapes() {
    std::vector<Shape> shapes = randomShapes(Kind::Span, 8000, 400);
    for (const Shape& box : edgeBoxes(Kind::Span, 1)) {
        shapes.push_back({Kind::Span, box.a, box.b, box.c, 0, box.color});
    }
    const std::vector<Shape> rows = everyRowWidth(Kind::Span, 0);
    shapes.insert(shapes.end(), rows.begin(), rows.end());
    return shapes;
}

std::vector<Shape> barShapes() {
    std::vector<Shape> shapes = randomShapes(Kind::Bar, 8000, 400);
    const std::vector<Shape> boxes = edgeBoxes(Kind::Bar, 1);  // bars end one before x + width
    shapes.insert(shapes.end(), boxes.begin(), boxes.end());
    for (const int16_t height : {1, 3, 5}) {
        const std::vector<Shape> rows = everyRowWidth(Kind::Bar, height);
        shapes.insert(shapes.end(), rows.begin(), rows.end());
    }
    return shapes;
}

std::vector<Shape> rectShapes() {
    std::vector<Shape> shapes = randomShapes(Kind::Rect, 8000, 400);
    const std::vector<Shape> boxes = edgeBoxes(Kind::Rect, 0);  // outlines end on x + width
    shapes.insert(shapes.end(), boxes.begin(), boxes.end());
    for (const int16_t height : {0, 2, 5}) {
        const std::vector<Shape> rows = everyRowWidth(Kind::Rect, height);
        shapes.insert(shapes.end(), rows.begin(), rows.end());
    }
    return shapes;
}

// The table for each routine: random shapes of the four sorts, and the edge cases above.
std::vector<Shape> shapesOf(Kind kind) {
    return shapes::withKind(kind, []<Kind K>() {
        if constexpr (K == Kind::Pixel) return pixelShapes();
        if constexpr (K == Kind::Line) return lineShapes();
        if constexpr (K == Kind::Circle) return circleShapes();
        if constexpr (K == Kind::Rect) return rectShapes();
        if constexpr (K == Kind::Bar) return barShapes();
        if constexpr (K == Kind::Span) return spanShapes();
    });
}

class FastPaths : public ::testing::TestWithParam<std::tuple<Kind, Form>> {
  protected:
    static Kind kind() { return std::get<0>(GetParam()); }
    static Form form() { return std::get<1>(GetParam()); }
};

TEST_P(FastPaths, MatchTheStepwiseModel) {
    expectSameAsModel(shapesOf(kind()), Table::Filled, form());
}

// The two models are written independently, one from the geometry and one from the classic
// steps; over the same tables they must paint the same screens.
class ModelsAgree : public ::testing::TestWithParam<Kind> {};

TEST_P(ModelsAgree, IdealAndStepwiseModels) {
    auto ideal = std::make_unique<model::Screen>();
    auto steps = std::make_unique<model::Screen>();
    shapes::Ideal idealModel{*ideal};
    stepwise::ScreenSink sink{*steps};
    shapes::Stepwise<stepwise::ScreenSink> stepModel{sink};
    for (const Shape& s : shapesOf(GetParam())) {
        ideal->px.fill(0);
        steps->px.fill(0);
        shapes::draw(idealModel, s);
        shapes::draw(stepModel, s);
        const std::string diff = model::differences(steps->px, ideal->px);
        ASSERT_TRUE(diff.empty()) << shapes::describe(s) << ": stepwise against ideal, " << diff;
    }
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Kind, Form>>& info) {
    const Form form = std::get<1>(info.param);
    return std::string(shapes::name(std::get<0>(info.param))) +
           (form == Form::Small ? "_small" : "_fast");
}

INSTANTIATE_TEST_SUITE_P(Library, FastPaths,
                         ::testing::Combine(::testing::Values(Kind::Pixel, Kind::Line, Kind::Circle,
                                                              Kind::Rect, Kind::Bar, Kind::Span),
                                            ::testing::Values(Form::Small, Form::Fast)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Library, ModelsAgree,
                         ::testing::Values(Kind::Pixel, Kind::Line, Kind::Circle, Kind::Rect,
                                           Kind::Bar, Kind::Span),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return std::string(shapes::name(info.param));
                         });

// Before initVgafx every function puts its pixels where the all-zero table puts them, on row 0,
// including the fast paths that step rows without reading the table; nothing lands past the
// screen. The first four are calls that once stored past offset 64000 or split a span over two
// rows.
TEST(FastPaths, DrawingBeforeInitVgafxPutsEveryPixelOnRowZero) {
    std::vector<Shape> shapes = {{Kind::Line, 5, 5, 5, 0, 9},
                                 {Kind::Circle, 10, 10, 10, 0, 9},
                                 {Kind::Span, 0, 5, 17, 0, 9},
                                 {Kind::Span, 0, 5, 15, 0, 9}};
    for (Kind kind : {Kind::Pixel, Kind::Line, Kind::Circle, Kind::Rect, Kind::Bar, Kind::Span}) {
        const std::vector<Shape> some = randomShapes(kind, 2000, 200);
        shapes.insert(shapes.end(), some.begin(), some.end());
    }
    for (Form form : {Form::Small, Form::Fast}) {
        SCOPED_TRACE(form == Form::Small ? "small form" : "fast form");
        expectSameAsModel(shapes, Table::BeforeInit, form);
    }
    initVgafx();
}

}  // namespace
