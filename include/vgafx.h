// vgafx.h: a tiny graphics library for the VGA 320 x 200, 256-colour mode (mode 13h).
//
// One header of free functions; include it anywhere, in as many translation units as you like:
//
//   initVgafx();                          // mode 13h, a cleared screen, offsetTable filled
//   drawLine(0, 0, 319, 199, 15);         // colour 15 of the default palette is white
//   drawBar(100, 60, 120, 80, 4);         // a filled block, 120 x 80 pixels
//   while (!kbhit()) {}                   // kbhit() from <conio.h>: wait for a key
//   closeVgafx();                         // back to 80 x 25 text
//
// It reaches the machine through four primitives of <pc.h> only:
//   pc::setVideoMode(mode)        BIOS video service, INT 10h AH=00h (13h = graphics, 03h = text)
//   pc::storeByte(offset, value)  byte store into segment A000h
//   pc::storeWord(offset, value)  16-bit little-endian store into segment A000h
//   pc::storeWords(offset, value, count)  count such word stores at offset, offset + 2, ...
// and reads one constant of it, pc::kSmallCode: where a loop has a small form and a faster, larger
// one that paint the same pixels, a PC short of code space gets the small one. The fast forms
// live in vgafx_fast.h beside this header, which says what they cost and need of a toolchain.
//
// Memory layout: pixel (x, y) is the byte at offset offsetTable[y] + x of segment A000h, 320 bytes
// a row, 200 rows, 64000 bytes in all; x grows to the right, y downwards from (0, 0) at the top
// left. The library writes the framebuffer and never reads it back; it never sets the palette.
//
// Coordinates, sizes and radii are signed 16-bit, colours unsigned 8-bit. Every function accepts
// every value of its arguments: what falls off the screen is dropped, nothing is written outside
// the 64000 bytes of the screen, and all work is bounded. Within the ranges that on-screen drawing
// uses (positions on the screen, differences up to 16384, sizes that keep x + width and
// y + height inside 16 bits) the pixels are those of the classic 16-bit routines, to the pixel.
//
// The header reads top to bottom: the public functions, each with one comment saying exactly which
// pixels it paints; then the machinery in namespace vgafx_detail (what both forms share, the
// small forms, the fast ones from vgafx_fast.h, the choice between them); then the definitions.
#pragma once

// The PCs the library runs on are written in C++20 (std::span, std::endian). Below C++20 the
// header gives this one message and nothing else, rather than errors deep inside <pc.h>.
#if __cplusplus < 202002L
#error "vgafx.h needs C++20 or later: compile with -std=c++20"
#else

#include <cstdint>

#include <pc.h>

// ---------------------------------------------------------------------------------------------
// The public API
// ---------------------------------------------------------------------------------------------

// Start of every screen row in the framebuffer: entry y holds y * 320. All zero until initVgafx,
// and every function puts pixel (x, y) at offsetTable[y] + x: drawing before initVgafx paints
// each on-screen pixel at (x, 0), row 0, as the table says; rows off the screen are dropped as
// always, and nothing lands outside the screen. The table is the library's; programs read it.
inline uint16_t offsetTable[200];

// Enters mode 13h (INT 10h AH=00h AL=13h: a cleared screen in the default palette) and fills
// offsetTable with the start of every row.
inline void initVgafx();

// Returns to the 80 x 25 colour text mode (INT 10h AH=00h AL=03h). offsetTable stays as it is.
inline void closeVgafx();

// Paints pixel (x, y); a pixel off the screen (x outside 0 ... 319, y outside 0 ... 199) is
// dropped.
inline void putPixel(int16_t x, int16_t y, uint8_t color);

// The sign of aa: 1, -1 or 0.
inline int16_t SGN(int16_t aa);

// Paints max(|x2 - x|, |y2 - y|) + 1 pixels from (x, y) to (x2, y2), both end points included,
// one per step along the longer axis (equal lengths step vertically); the pixel set depends on
// the direction of drawing. Each pixel is clipped on its own.
inline void drawLine(int16_t x, int16_t y, int16_t x2, int16_t y2, uint8_t color);

// Paints columns x ... x + width - 1 of row y, clipped to the screen; width 0 or less paints
// nothing, and a row off the screen is skipped whole.
inline void horizLine(int16_t x, int16_t y, int16_t width, uint8_t color);

// Paints the outline with corners (x, y) and (x + width, y + height): top and bottom edges over
// columns x ... x + width - 1, left and right sides over rows y ... y + height. Unclipped it is
// width + 1 by |height| + 1 pixels; a negative height reaches upwards, and a width of 0 or less
// paints only the two sides, at columns x and x + width. Clipped to the screen.
inline void drawRect(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t color);

// Paints the filled block of columns x ... x + width - 1 and rows y ... y + height - 1: width by
// height pixels, one row and column fewer than drawRect's outline. Clipped to the screen; a width
// or height of 0 or less paints nothing.
inline void drawBar(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t color);

// Paints the outline of the circle of the given radius around (x, y): one eighth is walked from
// the vertical axis to about 45 degrees, the other coordinate is the truncated square root (so
// every point lies on or just inside the true circle), and each point is mirrored eight ways and
// clipped on its own. Radius 0 paints the centre; radius -1 paints what radius 1 paints; radius
// -2 or less paints nothing.
inline void drawCircle(int16_t x, int16_t y, int16_t radius, uint8_t color);

// ---------------------------------------------------------------------------------------------
// The machinery: the two forms, clipping, the line walk, spans and columns. Not part of the API.
// ---------------------------------------------------------------------------------------------

namespace vgafx_detail {

// The two forms of the drawing loops: where a routine has a small loop and a faster, larger one
// that paint the same pixels, Form::Small takes the small one. A PC short of code space builds
// the small forms (pc::kSmallCode), the others the fast ones, which vgafx_fast.h holds with what
// they cost and need. Both are templates on the form, so that the host's tests run both.
enum class Form { Small, Fast };
inline constexpr Form kForm = pc::kSmallCode ? Form::Small : Form::Fast;

inline constexpr int32_t kWidth = 320;
inline constexpr int32_t kHeight = 200;

static_assert(uint32_t{kWidth} * kHeight <= UINT16_MAX + 1u, "the screen fits a 16-bit offset");

// Drawing before initVgafx. initVgafx fills every entry of offsetTable at once, so entry 1 tells
// whether it has run. The fast forms compute row starts as y * 320 and are taken only once it
// has; before, every call takes the small form, which reads each row start from the table and so
// paints every pixel where the all-zero table puts it, on row 0. This is the one place that
// decides it: `fast` runs in the fast form on a filled table, `small` otherwise. The filled
// table is marked likely: with the fast forms laid out as the fall-through, a span takes 14 %
// less time on calls the CPU has not seen (g++ 12).
inline bool tableFilled() {
    return offsetTable[1] != 0;
}

template <Form F, class Fast, class Small>
void inForm(Fast fast, Small small) {
    if constexpr (F == Form::Fast) {
        if (tableFilled()) [[likely]]
            return fast();
    }
    small();
}

// The start of row y (0 <= y < 200) in each form: the small form reads it from offsetTable, in
// whichever state the table is; the fast one computes it, so that the compiler sees every row end
// at 64000 or below and drops the word stores' test for the end of the segment. The length of a
// row, rowStart<F>(1) (320, or 0 before initVgafx), is written out where a loop steps by it, as
// `F == Form::Fast ? kWidth : offsetTable[1]`: g++ 12 folds the call too late for the whole
// circle's loop, which then takes two instructions more a step.
template <Form F>
int32_t rowStart(int32_t y) {
    if constexpr (F == Form::Fast)
        return y * kWidth;
    else
        return offsetTable[y];
}

// A colour in both bytes of a word, for the word stores.
inline uint16_t colorWord(uint8_t color) {
    return static_cast<uint16_t>(color * 0x0101);
}

inline bool onScreen(int32_t x, int32_t y) {
    return 0 <= x && x < kWidth && 0 <= y && y < kHeight;
}

// The coordinates first ... end - 1 of one axis that a span, a bar, an outline or a column covers
// once clipped to the screen.
struct Range {
    int32_t first;
    int32_t end;  // one past the last
    bool empty() const { return first >= end; }
    int32_t count() const { return end - first; }
};

// Clips `count` coordinates from `first` on to 0 ... size - 1, in 32-bit arithmetic: empty when
// none is left, also for a count of 0 or less.
inline Range clip(int32_t first, int32_t count, int32_t size) {
    return {first < 0 ? 0 : first, first + count > size ? size : first + count};
}

// The rows of a column from row y to row y2, both included, in either order, clipped.
inline Range clipRows(int32_t y, int32_t y2) {
    return y < y2 ? clip(y, y2 - y + 1, kHeight) : clip(y2, y - y2 + 1, kHeight);
}

// Sets one pixel if it lies on the screen. Takes 32-bit coordinates so that callers can pass
// values that have run past the 16-bit range without wrapping them back onto the screen.
inline void plot(int32_t x, int32_t y, uint8_t color) {
    // Both tests in one branch: a negative coordinate is a large unsigned one.
    const bool off = static_cast<uint32_t>(x) >= kWidth;
    if (off | (static_cast<uint32_t>(y) >= kHeight)) return;
    pc::storeByte(static_cast<uint16_t>(offsetTable[y] + x), color);
}

// Sets the pixels (x - dx, y) and (x + dx, y) that lie on the screen; the row is tested once.
inline void plotPair(int32_t x, int32_t dx, int32_t y, uint8_t color) {
    if (y < 0 || y >= kHeight) return;
    const int32_t row = offsetTable[y];
    if (x + dx >= 0 && x + dx < kWidth) pc::storeByte(static_cast<uint16_t>(row + x + dx), color);
    if (x - dx >= 0 && x - dx < kWidth) pc::storeByte(static_cast<uint16_t>(row + x - dx), color);
}

// Fills `pixels` >= 1 bytes from `offset` with one colour, which ends at or below 64000: the last
// byte, then the words as one run for the PC, which each PC makes in its fastest way (wide stores
// on the host, a string instruction on a real-mode PC). The last byte is the odd one, or else the
// last word's high byte, stored again by the run: stored either way, the same pixels without a
// test.
[[gnu::always_inline]] inline void fillPixels(int32_t offset, int32_t pixels, uint8_t color) {
    pc::storeByte(static_cast<uint16_t>(offset + pixels - 1), color);
    pc::storeWords(static_cast<uint16_t>(offset), colorWord(color),
                   static_cast<uint16_t>(pixels >> 1));
}

// horizLine: columns x ... x + width - 1 of row y, clipped; both forms alike but for the row start.
template <Form F>
void rowSpan(int32_t x, int32_t y, int32_t width, uint8_t color) {
    if (y < 0 || y >= kHeight) return;
    const Range columns = clip(x, width, kWidth);
    if (columns.empty()) return;
    fillPixels(rowStart<F>(y) + columns.first, columns.count(), color);
}

// Paints column x from row y to row y2, both included, in either order: the pixels of the
// vertical line between them, with the rows clipped once instead of per pixel.
inline void column(int32_t x, int32_t y, int32_t y2, uint8_t color) {
    if (x < 0 || x >= kWidth) return;
    const Range rows = clipRows(y, y2);
    for (int32_t row = rows.first; row < rows.end; ++row)
        pc::storeByte(static_cast<uint16_t>(offsetTable[row] + x), color);
}

// The steps of one eighth of the circle of radius r >= 0: step(i, c) for i = 0 ... last, with c the
// truncated square root of r * r - i * i, found with the error term e = r * r - i * i - c * c of
// the midpoint walk. e stays at least 0, and c + 1 is always too large since r * r - i * i only
// shrinks; when a step of i takes e below 0, one step down of c puts it back: c(i - 1) >= i up to
// the last step, so r * r - i * i >= c * c - 2 * i + 1 >= (c - 1) * (c - 1). Checked for every
// 16-bit radius.
template <class Step>
void circleSteps(int32_t r, int32_t last, Step step) {
    int32_t c = r;
    int32_t e = 0;
    for (int32_t i = 0; i <= last; ++i) {
        step(i, c);
        e -= 2 * i + 1;
        const int32_t down = e >> 31;  // -1 when c has to step down, else 0; no branch
        c += down;
        e += (2 * c + 1) & down;
    }
}

// The last step of a circle of the given radius: radius x 0.707107 truncated toward zero, in
// whole numbers, so that no PC needs floating point. 3037001440 / 2^32 is close enough to the
// double nearest 0.707107 that the top half of the 64-bit product is the truncated product for
// every 16-bit radius. The magnitude is scaled and the sign put back afterwards: shifting a
// negative product would round toward minus infinity instead.
inline int32_t circleLastStep(int16_t radius) {
    const auto magnitude = static_cast<uint32_t>(radius < 0 ? -int32_t{radius} : radius);
    const auto scaled = static_cast<int32_t>((uint64_t{magnitude} * 3037001440u) >> 32);
    return radius < 0 ? -scaled : scaled;
}

// Whether the circle of this radius around (x, y) lies wholly on the screen.
inline bool circleOnScreen(int32_t x, int32_t y, int32_t radius) {
    return radius >= 0 && x - radius >= 0 && x + radius < kWidth && y - radius >= 0 &&
           y + radius < kHeight;
}

// The circle of radius 0 <= r < 200 around (x, y), all of it on the screen: its eight mirrored
// points per step are stored on four rows, two on each, at fixed distances from the centre's
// offset with no tests.
template <Form F>
void wholeCircle(int32_t x, int32_t y, int32_t last, int32_t r, uint8_t color) {
    const auto store = [color](int32_t offset) {
        pc::storeByte(static_cast<uint16_t>(offset), color);
    };
    const int32_t centre = offsetTable[y] + x;  // filled in the fast form, so either form's start
    circleSteps(r, last, [centre, store](int32_t i, int32_t c) {
        const int32_t down = F == Form::Fast ? kWidth : offsetTable[1];  // a row
        const int32_t top = centre - c * down;
        const int32_t bottom = centre + c * down;
        const int32_t upper = centre - i * down;
        const int32_t lower = centre + i * down;
        store(top + i);
        store(top - i);
        store(bottom + i);
        store(bottom - i);
        store(upper + c);
        store(upper - c);
        store(lower + c);
        store(lower - c);
    });
}

// Any circle, each of its points clipped on its own. Mirrored coordinates are 32-bit, so a circle
// near the 16-bit limits never wraps a point onto the far side of the coordinate range.
inline void clippedCircle(int32_t x, int32_t y, int32_t radius, int32_t last, uint8_t color) {
    const int32_t r = radius < 0 ? -radius : radius;
    circleSteps(r, last, [x, y, color](int32_t i, int32_t c) {
        plotPair(x, i, y - c, color);
        plotPair(x, c, y - i, color);
        plotPair(x, i, y + c, color);
        plotPair(x, c, y + i, color);
    });
}

// One axis of a line's walk: the coordinate, the direction it moves in (-1 or 1) and the
// screen's size along it.
struct Axis {
    int32_t at;
    int32_t dir;
    int32_t size;
};

// The error-term walk of a line from (x, y) to (x2, y2), both ends included, a pixel a step along
// the longer axis (equal lengths count as mainly vertical): each step adds the shorter extent n
// to the error term s (0 <= s < m, starting at m / 2); when s reaches the longer extent m it
// drops by m and the step is diagonal (d1x, d1y), else straight (d2x, d2y). With 32-bit
// arithmetic every pair of 16-bit end points works: m, n <= 65535 and s stays below 2m, so
// nothing wraps and the walk has at most 65536 steps.
struct LineWalk {
    int32_t x, y;    // the pixel the walk is at
    int32_t x2, y2;  // the last one
    int32_t d1x, d1y, d2x, d2y;
    int32_t m, n, s;
    int32_t steps;  // pixels from (x, y) on, on the screen or off it

    LineWalk(int32_t x0, int32_t y0, int32_t x1, int32_t y1) : x(x0), y(y0), x2(x1), y2(y1) {
        const int32_t u = x1 - x0;
        const int32_t v = y1 - y0;
        // The direction of each axis; one that does not move gets 1, as it never steps.
        d1x = u < 0 ? -1 : 1;
        d1y = v < 0 ? -1 : 1;
        d2x = d1x;
        d2y = 0;
        m = u < 0 ? -u : u;
        n = v < 0 ? -v : v;
        if (m <= n) {  // mainly vertical
            d2x = 0;
            d2y = d1y;
            const int32_t t = m;
            m = n;
            n = t;
        }
        s = m >> 1;
        steps = m + 1;
    }

    bool alongX() const { return d2x != 0; }
    // The longer axis, which moves on every step, and the shorter one.
    Axis major() const { return alongX() ? Axis{x, d1x, kWidth} : Axis{y, d1y, kHeight}; }
    Axis minor() const { return alongX() ? Axis{y, d1y, kHeight} : Axis{x, d1x, kWidth}; }

    void step() {
        s += n;
        if (s < m) {
            x += d2x;
            y += d2y;
        } else {
            s -= m;
            x += d1x;
            y += d1y;
        }
    }

    // The pixels on the screen from (x, y), which is on it: x and y each move one way only, so
    // they are one unbroken run, which ends where the coordinate of the longer axis (it moves
    // on every step) or that of the shorter one (it moves on the steps where s passes m) leaves.
    int32_t runOnScreen() const {
        int32_t run = steps;
        if (onScreen(x2, y2)) return run;
        const Axis a = major();
        const Axis b = minor();
        if (a.dir > 0 && a.size - a.at < run) run = a.size - a.at;
        if (a.dir < 0 && a.at + 1 < run) run = a.at + 1;
        if (n != 0) {  // after j more steps the shorter axis has moved
            // (s + j * n) / m times, and the k-th of those moves takes it off the screen;
            // k * m < 2^25, so the quotient fits 32 bits
            const int32_t k = b.dir > 0 ? b.size - b.at : b.at + 1;
            const int32_t j = (k * m - s + n - 1) / n;
            if (j < run) run = j;
        }
        return run;
    }

    // The offset of (x, y) and how far a straight and a diagonal step move it, with the rows
    // where rowStart<F> puts them.
    struct Offsets {
        int32_t at;
        int32_t straight;
        int32_t diagonal;
    };
    template <Form F>
    Offsets offsets() const {
        const int32_t down = F == Form::Fast ? kWidth : offsetTable[1];  // a row
        return {rowStart<F>(y) + x, d2x + d2y * down, d1x + d1y * down};
    }

    // Paints the `run` pixels from (x, y) on, all on the screen, a pixel a step.
    template <Form F>
    void paintRun(int32_t run, uint8_t color) {
        const Offsets o = offsets<F>();
        int32_t offset = o.at;
        for (int32_t i = 0; i < run; ++i) {
            pc::storeByte(static_cast<uint16_t>(offset), color);
            s += n;
            const bool diagonalStep = s >= m;
            s -= diagonalStep ? m : 0;
            offset += diagonalStep ? o.diagonal : o.straight;
        }
    }
};

// ---------------------------------------------------------------------------------------------
// The small forms
// ---------------------------------------------------------------------------------------------

namespace small_form {

// drawLine: the part before the screen walked step by step without storing, then the run on the
// screen a pixel a step.
inline void line(int32_t x, int32_t y, int32_t x2, int32_t y2, uint8_t color) {
    LineWalk walk(x, y, x2, y2);
    for (; walk.steps > 0 && !onScreen(walk.x, walk.y); --walk.steps)
        walk.step();
    if (walk.steps == 0) return;
    walk.paintRun<Form::Small>(walk.runOnScreen(), color);
}

// drawRect: the two edges as spans, the two sides as columns.
inline void outline(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t color) {
    const int32_t bottom = y + height;
    rowSpan<Form::Small>(x, y, width, color);
    rowSpan<Form::Small>(x, bottom, width, color);
    column(x, y, bottom, color);
    column(x + width, y, bottom, color);
}

// drawBar: the columns and rows clipped once, then one fill per row on the screen. Before
// initVgafx every row lands on row 0, which is then filled once per row.
inline void bar(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t color) {
    const Range rows = clip(y, height, kHeight);
    const Range columns = clip(x, width, kWidth);
    if (rows.empty() || columns.empty()) return;
    for (int32_t row = rows.first; row < rows.end; ++row)
        fillPixels(rowStart<Form::Small>(row) + columns.first, columns.count(), color);
}

// drawCircle: the whole-circle loop when it fits the screen, else each point clipped.
inline void circle(int32_t x, int32_t y, int16_t radius, uint8_t color) {
    const int32_t last = circleLastStep(radius);
    if (circleOnScreen(x, y, radius)) return wholeCircle<Form::Small>(x, y, last, radius, color);
    clippedCircle(x, y, radius, last, color);
}

}  // namespace small_form
}  // namespace vgafx_detail

#include "vgafx_fast.h"

// ---------------------------------------------------------------------------------------------
// The choice between the forms
// ---------------------------------------------------------------------------------------------

namespace vgafx_detail {

template <Form F>
void line(int32_t x, int32_t y, int32_t x2, int32_t y2, uint8_t color) {
    inForm<F>([=] { fast_form::line(x, y, x2, y2, color); },
              [=] { small_form::line(x, y, x2, y2, color); });
}

template <Form F>
void span(int32_t x, int32_t y, int32_t width, uint8_t color) {
    inForm<F>([=] { rowSpan<Form::Fast>(x, y, width, color); },
              [=] { rowSpan<Form::Small>(x, y, width, color); });
}

template <Form F>
void outline(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t color) {
    inForm<F>([=] { fast_form::outline(x, y, width, height, color); },
              [=] { small_form::outline(x, y, width, height, color); });
}

template <Form F>
void bar(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t color) {
    inForm<F>([=] { fast_form::bar(x, y, width, height, color); },
              [=] { small_form::bar(x, y, width, height, color); });
}

template <Form F>
void circle(int16_t x, int16_t y, int16_t radius, uint8_t color) {
    inForm<F>([=] { fast_form::circle(x, y, radius, color); },
              [=] { small_form::circle(x, y, radius, color); });
}

}  // namespace vgafx_detail

// ---------------------------------------------------------------------------------------------
// Definitions of the public functions
// ---------------------------------------------------------------------------------------------

inline void initVgafx() {
    pc::setVideoMode(0x13);
    for (uint16_t i = 0; i < 200; ++i)
        offsetTable[i] = static_cast<uint16_t>(i * 320);
}

inline void closeVgafx() {
    pc::setVideoMode(0x03);
}

inline void putPixel(int16_t x, int16_t y, uint8_t color) {
    vgafx_detail::plot(x, y, color);
}

inline int16_t SGN(int16_t aa) {
    return static_cast<int16_t>((aa > 0) - (aa < 0));
}

inline void drawLine(int16_t x, int16_t y, int16_t x2, int16_t y2, uint8_t color) {
    vgafx_detail::line<vgafx_detail::kForm>(x, y, x2, y2, color);
}

inline void horizLine(int16_t x, int16_t y, int16_t width, uint8_t color) {
    vgafx_detail::span<vgafx_detail::kForm>(x, y, width, color);
}

inline void drawRect(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t color) {
    vgafx_detail::outline<vgafx_detail::kForm>(x, y, width, height, color);
}

inline void drawBar(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t color) {
    vgafx_detail::bar<vgafx_detail::kForm>(x, y, width, height, color);
}

inline void drawCircle(int16_t x, int16_t y, int16_t radius, uint8_t color) {
    vgafx_detail::circle<vgafx_detail::kForm>(x, y, radius, color);
}

#endif  // C++20
