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
// one that paint the same pixels, a PC short of code space gets the small one.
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
// pixels it paints; then the machinery in namespace vgafx_detail; then the definitions.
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
// The machinery: clipping, the line walk, spans and columns. Not part of the API.
// ---------------------------------------------------------------------------------------------

// Each drawing routine below is a template on kSmall: where it has a small loop and a faster,
// larger one, kSmall takes the small one. The public functions pass pc::kSmallCode; tests run both.
namespace vgafx_detail {

inline constexpr int32_t kWidth = 320;
inline constexpr int32_t kHeight = 200;

static_assert(uint32_t{kWidth} * kHeight <= UINT16_MAX + 1u, "the screen fits a 16-bit offset");

// Whether initVgafx has filled offsetTable; it fills every entry at once, so entry 1 tells. The
// fast paths compute row starts as y * 320 and take them only then; before, every row starts
// at 0 as the all-zero table says.
inline bool tableFilled() {
    return offsetTable[1] != 0;
}

inline bool onScreen(int32_t x, int32_t y) {
    return 0 <= x && x < kWidth && 0 <= y && y < kHeight;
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

// The circle of radius 0 <= r < 200 around the pixel at offset `centre`, all of it on the screen:
// its eight mirrored points per step are stored at fixed offsets from the centre, with no tests.
inline void wholeCircle(int32_t centre, int32_t last, int32_t r, uint8_t color) {
    const auto store = [color](int32_t offset) {
        pc::storeByte(static_cast<uint16_t>(offset), color);
    };
    circleSteps(r, last, [centre, store](int32_t i, int32_t c) {
        // The four rows of this step's points, two points on each.
        const int32_t top = centre - c * kWidth;
        const int32_t bottom = centre + c * kWidth;
        const int32_t upper = centre - i * kWidth;
        const int32_t lower = centre + i * kWidth;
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

// How the screen cuts a circle along one axis: `side` 0 when the axis holds all of it, -1 or 1 when
// only the edge on that side of the centre cuts it, the centre lying on the screen `reach` pixels
// before that edge. `fits` is false for any other circle: cut by both edges, or its centre off the
// screen.
struct AxisCut {
    bool fits;
    int32_t side;
    int32_t reach;
};

inline AxisCut axisCut(int32_t at, int32_t r, int32_t size) {
    const bool low = at - r < 0;
    const bool high = at + r >= size;
    const bool fits = 0 <= at && at < size && !(low && high);
    return {fits, low ? -1 : (high ? 1 : 0), low ? at : size - 1 - at};
}

// The circle of radius 0 <= r < 200 around the pixel at offset `centre`, on the screen, that each
// axis either holds whole (kX or kY 0) or cuts on the side kX or kY (-1 or 1) only, reachX or
// reachY pixels from the centre. On each axis the points on the far side from the cut need no
// test, and those on the near side lie on the screen when their distance along the axis is at
// most the reach: over the first steps for a distance of i, over the last ones for one of c. The
// points are taken a row at a time, two on each row, so that a row towards a cut along y is
// tested once.
template <int kX, int kY>
void cutCircle(int32_t centre, int32_t reachX, int32_t reachY, int32_t last, int32_t r,
               uint8_t color) {
    constexpr int32_t kTowardX = kX == 0 ? 1 : kX;
    constexpr int32_t kTowardY = (kY == 0 ? 1 : kY) * kWidth;
    const auto store = [color](int32_t offset) {
        pc::storeByte(static_cast<uint16_t>(offset), color);
    };
    circleSteps(r, last, [=](int32_t i, int32_t c) {
        const int32_t iX = i * kTowardX;
        const int32_t cX = c * kTowardX;
        const bool iNearX = kX == 0 || i <= reachX;
        const bool cNearX = kX == 0 || c <= reachX;
        const int32_t farC = centre - c * kTowardY;  // the rows c and i away from the cut along y
        const int32_t farI = centre - i * kTowardY;
        store(farC - iX);
        if (iNearX) store(farC + iX);
        store(farI - cX);
        if (cNearX) store(farI + cX);
        if (kY == 0 || c <= reachY) {  // the rows c and i towards it
            const int32_t nearC = centre + c * kTowardY;
            store(nearC - iX);
            if (iNearX) store(nearC + iX);
        }
        if (kY == 0 || i <= reachY) {
            const int32_t nearI = centre + i * kTowardY;
            store(nearI - cX);
            if (cNearX) store(nearI + cX);
        }
    });
}

// The circle of cutCircle, or wholeCircle's when neither axis cuts it, with the sides of the cuts
// as template arguments: case 3 * (columns.side + 1) + rows.side + 1.
inline void cutCircleOnSides(int32_t centre, AxisCut columns, AxisCut rows, int32_t last, int32_t r,
                             uint8_t color) {
    const int32_t x = columns.reach;
    const int32_t y = rows.reach;
    switch (3 * (columns.side + 1) + rows.side + 1) {
        case 0:
            return cutCircle<-1, -1>(centre, x, y, last, r, color);
        case 1:
            return cutCircle<-1, 0>(centre, x, y, last, r, color);
        case 2:
            return cutCircle<-1, 1>(centre, x, y, last, r, color);
        case 3:
            return cutCircle<0, -1>(centre, x, y, last, r, color);
        case 4:
            return wholeCircle(centre, last, r, color);
        case 5:
            return cutCircle<0, 1>(centre, x, y, last, r, color);
        case 6:
            return cutCircle<1, -1>(centre, x, y, last, r, color);
        case 7:
            return cutCircle<1, 0>(centre, x, y, last, r, color);
        default:
            return cutCircle<1, 1>(centre, x, y, last, r, color);
    }
}

// Paints `count` pixels from `offset` on, each `step` bytes after the one before: four at a time,
// then the last one to three.
inline void straightPixels(int32_t offset, int32_t step, int32_t count, uint8_t color) {
    const auto byte = [color](int32_t at) { pc::storeByte(static_cast<uint16_t>(at), color); };
    for (; count >= 4; count -= 4, offset += 4 * step) {
        byte(offset);
        byte(offset + step);
        byte(offset + 2 * step);
        byte(offset + 3 * step);
    }
    switch (count) {
        case 3:
            byte(offset + 2 * step);
            [[fallthrough]];
        case 2:
            byte(offset + step);
            [[fallthrough]];
        case 1:
            byte(offset);
            break;
        default:
            break;
    }
}

// Fills `pixels` >= 1 bytes from `offset` with one colour, which ends at or below 64000: the last
// byte, then the words as one run for the PC. The last byte is the odd one, or else the last
// word's high byte, stored again by the run: stored either way, the same pixels without a test.
[[gnu::always_inline]] inline void fillPixels(int32_t offset, int32_t pixels, uint8_t color) {
    const auto c = static_cast<uint16_t>(color * 0x0101);
    pc::storeByte(static_cast<uint16_t>(offset + pixels - 1), color);
    pc::storeWords(static_cast<uint16_t>(offset), c, static_cast<uint16_t>(pixels >> 1));
}

// Paints `count` >= 1 pixels in a straight line from `offset` on, `step` bytes apart: along a row
// (`step` 1 or -1) as neighbouring bytes, otherwise one by one.
inline void stretch(int32_t offset, int32_t step, int32_t count, uint8_t color) {
    if (step == 1)
        fillPixels(offset, count, color);
    else if (step == -1)
        fillPixels(offset - (count - 1), count, color);
    else
        straightPixels(offset, step, count, color);
}

// The state of the stretch loop below in one signed 64-bit number, so that one addition moves it
// on by a whole stretch: the error term less r in bits 32 and up (its sign is the number's), the
// index of the next stretch's first pixel in bits 16 to 31 and the offset of the last pixel
// painted in bits 0 to 15. The two low fields stay within 0 ... 65535 (an index below 65536, an
// offset on the screen), so no addition borrows from or carries into the field above.
inline int64_t packedStretch(int32_t errorLessR, int32_t index, int32_t offset) {
    return int64_t{errorLessR} * 0x100000000 + int64_t{index} * 0x10000 + offset;
}

// The complete stretches of a walk after its first, each of q or q + 1 pixels `step` apart and
// followed by a `jump`: `state` (packedStretch) is at the last pixel before the first of them,
// and each stretch moves it on to its own last pixel, by `longer` when its error term is below
// r, else by `shorter`. A stretch runs from one `jump` after the last pixel before it to its own
// last pixel, so none needs its length. kStep is the step along a row (1 or -1), where a stretch
// is neighbouring bytes: three byte stores for q = 2 (kFixed 1), two words that may overlap for
// q = 3 (kFixed 2), two runs of kFixed / 2 words from either end for q = 4 ... 7 (kFixed 4) and
// q = 8 ... 15 (kFixed 8), or for kFixed 0 a run of q / 2 words and the last word. For any other
// step (kStep 0) the first kFixed = q pixels (for 0, all q of them in a loop) are stored and
// then the last one, which may be the q-th again. Storing a pixel twice or in another order
// leaves the same screen: a line has one colour. Returns the state after them.
template <int kStep, int kFixed>
int64_t stretchLoop(int64_t state, int32_t stretches, int64_t longer, int64_t shorter, int32_t q,
                    int32_t step, int32_t jump, uint8_t color) {
    const auto c = static_cast<uint16_t>(color | (color << 8));
    const auto byte = [color](int64_t at) { pc::storeByte(static_cast<uint16_t>(at), color); };
    const auto word = [c](int64_t at) { pc::storeWord(static_cast<uint16_t>(at), c); };
    // Paints the stretch after the one that ends at `previous` and returns the state at its last
    // pixel.
    const auto one = [&](const int64_t previous) {
        const int64_t next = previous + (previous < 0 ? longer : shorter);
        const int64_t first = previous + jump;
        const int64_t last = next;
        if constexpr (kStep != 0) {
            // The stretch's bytes run from `low` to `high`, in whichever direction it was drawn.
            const int64_t low = kStep > 0 ? first : last;
            const int64_t high = kStep > 0 ? last : first;
            if constexpr (kFixed == 1) {  // q = 2: two or three bytes
                byte(first);
                byte(first + kStep);
                byte(last);
                return next;
            } else if constexpr (kFixed == 0) {
                pc::storeWords(static_cast<uint16_t>(low), c, static_cast<uint16_t>(q >> 1));
            } else if constexpr (kFixed == 2) {
                word(low);
            } else {  // two runs of kFixed / 2 words, one from each end
                const auto words = [&](int64_t at) {
                    pc::storeWords(static_cast<uint16_t>(at), c, kFixed / 2);
                };
                words(low);
                words(high + 1 - kFixed);
                return next;
            }
            word(high - 1);
        } else {
            if constexpr (kFixed == 0) {
                straightPixels(static_cast<int32_t>(first & 0xFFFF), step, q, color);
            } else {
                for (int32_t k = 0; k < kFixed; ++k)
                    byte(first + k * step);
            }
            byte(last);
        }
        return next;
    };
    // Two stretches a round with a way out after each, so that an odd count needs no test of
    // its own for a last single stretch: such a test goes either way from line to line.
    if (stretches <= 0) return state;
    for (;;) {
        state = one(state);
        if (--stretches == 0) return state;
        state = one(state);
        if (--stretches == 0) return state;
    }
}

// stretchLoop with its form chosen for q and the step.
inline int64_t stretchLoopFor(int64_t state, int32_t stretches, int64_t longer, int64_t shorter,
                              int32_t q, int32_t step, int32_t jump, uint8_t color) {
    const auto loop = [&]<int kStep, int kFixed>() {
        return stretchLoop<kStep, kFixed>(state, stretches, longer, shorter, q, step, jump, color);
    };
    if (step == 1 || step == -1) {
        const bool forward = step == 1;
        if (q == 2)
            return forward ? loop.template operator()<1, 1>() : loop.template operator()<-1, 1>();
        if (q < 4)
            return forward ? loop.template operator()<1, 2>() : loop.template operator()<-1, 2>();
        if (q < 8)
            return forward ? loop.template operator()<1, 4>() : loop.template operator()<-1, 4>();
        if (q < 16)
            return forward ? loop.template operator()<1, 8>() : loop.template operator()<-1, 8>();
        return forward ? loop.template operator()<1, 0>() : loop.template operator()<-1, 0>();
    }
    switch (q) {
        case 2:
            return loop.template operator()<0, 2>();
        case 3:
            return loop.template operator()<0, 3>();
        case 4:
            return loop.template operator()<0, 4>();
        case 5:
            return loop.template operator()<0, 5>();
        case 6:
            return loop.template operator()<0, 6>();
        case 7:
            return loop.template operator()<0, 7>();
        case 8:
            return loop.template operator()<0, 8>();
        default:
            return loop.template operator()<0, 0>();
    }
}

// The `count` pixels of an error-term walk from `offset` on, painted a stretch at a time: with
// the error term s (0 <= s < m) each pixel is followed by a `step`, except when s + n reaches m
// (then s -= m), where it is followed by a `jump`; 2 * n <= m, so the jumps come at most every
// second step. With m = q * n + r every stretch after the first is q pixels long, or q + 1 when
// s < r, with s staying below n.
inline void stretches(int32_t offset, int32_t s, int32_t count, int32_t m, int32_t n, int32_t step,
                      int32_t jump, uint8_t color) {
    // The jumps after the first count - 1 pixels, the stretches that end before the last pixel;
    // a whole line has n of them. Below 2^31: count <= 65536 and n <= 32767.
    const auto jumps = count == m + 1
                           ? n
                           : static_cast<int32_t>(
                                 (static_cast<uint32_t>(s) + static_cast<uint32_t>(count - 1) * n) /
                                 static_cast<uint32_t>(m));
    if (jumps == 0) {
        stretch(offset, step, count, color);
        return;
    }
    // The first stretch ends with the first jump, after the smallest j with s + j * n >= m.
    const int32_t first = (m - s + n - 1) / n;
    stretch(offset, step, first, color);
    const int32_t q = m / n;
    const int32_t r = m - q * n;
    const int32_t shortMove = (q - 1) * step + jump;  // to the next stretch's first pixel
    const int64_t longer = packedStretch(n - r, q + 1, shortMove + step);
    const int64_t shorter = packedStretch(-r, q, shortMove);
    int64_t state = packedStretch(s + first * n - m - r, first, offset + (first - 1) * step);
    state = stretchLoopFor(state, jumps - 1, longer, shorter, q, step, jump, color);
    // The last stretch, up to the last pixel: no jump among its pixels.
    const auto index = static_cast<int32_t>((state >> 16) & 0xFFFF);
    stretch(static_cast<int32_t>(state & 0xFFFF) + jump, step, count - index, color);
}

// One axis of a line's walk: the coordinate, the direction it moves in (-1 or 1) and the
// screen's size along it.
struct Axis {
    int32_t at;
    int32_t dir;
    int32_t size;
};

// How many moves of one each, in direction `dir`, take the coordinate `at` into
// 0 ... size - 1: 0 when it is there, kNeverOnScreen when it moves away from it.
inline constexpr int64_t kNeverOnScreen = INT64_MAX;
inline int64_t movesToScreen(Axis a) {
    if (a.at < 0) return a.dir > 0 ? -int64_t{a.at} : kNeverOnScreen;
    if (a.at >= a.size) return a.dir < 0 ? int64_t{a.at} - (a.size - 1) : kNeverOnScreen;
    return 0;
}

// The steps of an error-term walk (error term s, 0 <= s < m, shorter extent n) from a pixel off
// the screen to the first one on it, or kNeverOnScreen. The longer axis moves on every step; the
// shorter one, after j steps, has moved (s + j * n) / m times. Each coordinate lies on the screen
// over one interval of steps, as it moves one way only, so the walk reaches the screen at the
// later of the two entries if at all: the caller checks the pixel there.
inline int64_t stepsToScreen(Axis major, Axis minor, int32_t s, int32_t m, int32_t n) {
    const int64_t alongMajor = movesToScreen(major);
    const int64_t minorMoves = movesToScreen(minor);
    if (alongMajor == kNeverOnScreen || minorMoves == kNeverOnScreen) return kNeverOnScreen;
    if (minorMoves == 0) return alongMajor;
    if (n == 0) return kNeverOnScreen;
    // The smallest j with s + j * n >= minorMoves * m; minorMoves * m < 2^33.
    const int64_t alongMinor = (minorMoves * m - s + n - 1) / n;
    return alongMajor > alongMinor ? alongMajor : alongMinor;
}

// Runs shorter than this are painted a pixel a step: setting up the stretches costs more.
inline constexpr int32_t kStretchRunFrom = 8;

// Error-term line from (x, y) to (x2, y2), both ends included, stepping along the longer axis.
// With 32-bit arithmetic every pair of 16-bit end points works: |u|, |v| <= 65535 and the error
// term stays below 2m, so nothing wraps and the loop runs at most 65536 times.
template <bool kSmall>
void line(int32_t x, int32_t y, int32_t x2, int32_t y2, uint8_t color) {
    const int32_t u = x2 - x;
    const int32_t v = y2 - y;
    // The direction of each axis; one that does not move gets 1, as it never steps.
    const int32_t d1x = u < 0 ? -1 : 1;
    const int32_t d1y = v < 0 ? -1 : 1;
    int32_t d2x = d1x;
    int32_t d2y = 0;
    int32_t m = u < 0 ? -u : u;
    int32_t n = v < 0 ? -v : v;
    if (m <= n) {  // equal lengths count as mainly vertical
        d2x = 0;
        d2y = d1y;
        const int32_t t = m;
        m = n;
        n = t;
    }
    int32_t s = m >> 1;
    int32_t steps = m + 1;  // pixels still to paint, on the screen or off it
    // The longer axis, which moves on every step, and the shorter one, where (x, y) is now.
    const bool alongX = d2x != 0;
    const auto major = [&] { return alongX ? Axis{x, d1x, kWidth} : Axis{y, d1y, kHeight}; };
    const auto minor = [&] { return alongX ? Axis{y, d1y, kHeight} : Axis{x, d1x, kWidth}; };
    const auto step = [&] {
        s += n;
        if (s < m) {
            x += d2x;
            y += d2y;
        } else {
            s -= m;
            x += d1x;
            y += d1y;
        }
    };
    // Walk the part before the screen, if there is one, without storing: step by step in the
    // small form, at once in the fast one.
    if constexpr (kSmall) {
        for (; steps > 0 && !onScreen(x, y); --steps)
            step();
        if (steps == 0) return;
    } else if (!onScreen(x, y)) {
        const int64_t skip = stepsToScreen(major(), minor(), s, m, n);
        if (skip >= steps) return;
        // After `skip` steps the shorter axis has moved (s + skip * n) / m times; below 2^32.
        const int64_t sum = s + skip * n;
        const auto moves = static_cast<int32_t>(sum / m);
        const auto along = static_cast<int32_t>(skip);
        s = static_cast<int32_t>(sum % m);
        x += alongX ? along * d1x : moves * d1x;
        y += alongX ? moves * d1y : along * d1y;
        steps -= along;
        if (!onScreen(x, y)) return;  // the screen lies between the steps' pixels: none on it
    }
    if (!tableFilled()) {  // before initVgafx: each pixel where the table puts it
        for (; steps > 0; --steps) {
            plot(x, y, color);
            step();
        }
        return;
    }
    // (x, y) is on the screen. x and y each move one way only, so the pixels on the screen are
    // one unbroken run from here: it ends where the coordinate of the longer axis, which moves on
    // every step, or that of the shorter one, which moves on the steps where s passes m, leaves.
    int32_t run = steps;
    if (!onScreen(x2, y2)) {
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
    }
    // The run needs no clipping: step an offset.
    int32_t offset = offsetTable[y] + x;
    const int32_t straight = d2x + d2y * kWidth;
    const int32_t diagonal = d1x + d1y * kWidth;
    if (!kSmall && run >= kStretchRunFrom) {
        // A line that moves along its shorter axis on at most every second step is painted in
        // straight stretches that a diagonal step joins. A steeper one is painted in diagonal
        // stretches that a straight step joins: the same walk, seen from the other side, has the
        // error term m - 1 - s, which grows by m - n and passes m exactly on the straight steps.
        const bool fromStraight = 2 * n <= m;
        stretches(offset, fromStraight ? s : m - 1 - s, run, m, fromStraight ? n : m - n,
                  fromStraight ? straight : diagonal, fromStraight ? diagonal : straight, color);
        return;
    }
    // Short runs, and all of them in the small form: one loop of a pixel a step.
    for (int32_t i = 0; i < run; ++i) {
        pc::storeByte(static_cast<uint16_t>(offset), color);
        s += n;
        const bool diagonalStep = s >= m;
        s -= diagonalStep ? m : 0;
        offset += diagonalStep ? diagonal : straight;
    }
}

// Fills `width` pixels of row y from column x to the right, two pixels per 16-bit store and one
// byte store for an odd last pixel. The span is clipped to the screen on every side in 32-bit
// arithmetic; an empty or negative width draws nothing.
// The word stores compute the row start as y * 320, the odd last byte takes it from offsetTable
// as putPixel does; once initVgafx has filled the table both give the same offset. span() below
// is the entry for every row, also before initVgafx.
// The word stores are one run for the PC (pc::storeWords), which each PC makes in its fastest
// way: wide stores on the host, a string instruction on a real-mode PC.
inline void spanOnFilledTable(int32_t x, int32_t y, int32_t width, uint8_t color) {
    if (y < 0 || y >= kHeight || width <= 0) return;
    int32_t first = x;
    int32_t end = x + width;  // one past the last column
    if (first < 0) first = 0;
    if (end > kWidth) end = kWidth;
    if (first >= end) return;
    const auto c = static_cast<uint16_t>(color | (color << 8));
    const int32_t pixels = end - first;
    pc::storeWords(static_cast<uint16_t>(y * kWidth + first), c,
                   static_cast<uint16_t>(pixels >> 1));
    if (pixels & 1) pc::storeByte(static_cast<uint16_t>(offsetTable[y] + end - 1), color);
}

// Columns first ... end - 1 of a row: what a span, a bar or an outline's edges cover once clipped.
struct Columns {
    int32_t first;
    int32_t end;  // one past the last
    int32_t pixels() const { return end - first; }
};

// Clips the columns x ... x + width - 1 to the screen, in 32-bit arithmetic; false when none
// is left (also for a width of 0 or less).
inline bool clipColumns(int32_t x, int32_t width, Columns& columns) {
    columns.first = x < 0 ? 0 : x;
    columns.end = x + width > kWidth ? kWidth : x + width;
    return width > 0 && columns.first < columns.end;
}

// The start of row y (0 <= y < 200) as offsetTable has it: y * 320 once initVgafx has filled
// it, 0 before. Computed rather than loaded, so that the compiler sees every row end at 64000 or
// below and drops the word stores' test for the end of the segment.
inline int32_t rowStart(int32_t y) {
    return tableFilled() ? y * kWidth : 0;
}

// Fills the rows of `pixels` bytes from offset first to offset last, both included, a row apart,
// if pixels >> 1 (the words of a row) lies in kLow ... kHigh - 1, and says whether it did. Within
// the loop the compiler then knows the range of the words, and of the PC's word stores, inlined,
// keeps only what that range needs: the branches on the length are taken once per bar.
template <int32_t kLow, int32_t kHigh>
bool fillRowsOfWords(int32_t first, int32_t last, int32_t pixels, uint8_t color) {
    const int32_t words = pixels >> 1;
    if (words < kLow || words >= kHigh) return false;
    for (int32_t offset = first; offset <= last; offset += kWidth)
        fillPixels(offset, pixels, color);
    return true;
}

// The rows of a bar, all of one width: its loop is picked once by the number of words in a row,
// in ranges that double, the way a PC picks its stores for a run.
inline void fillRows(int32_t first, int32_t last, int32_t pixels, uint8_t color) {
    fillRowsOfWords<0, 2>(first, last, pixels, color) ||
        fillRowsOfWords<2, 4>(first, last, pixels, color) ||
        fillRowsOfWords<4, 8>(first, last, pixels, color) ||
        fillRowsOfWords<8, 16>(first, last, pixels, color) ||
        fillRowsOfWords<16, 32>(first, last, pixels, color) ||
        fillRowsOfWords<32, kWidth>(first, last, pixels, color);
}

// A span of row y wherever offsetTable puts it: before initVgafx every row starts at 0, so the
// span of an on-screen row is painted on row 0. The small form is spanOnFilledTable; the fast one
// clips the columns on its own and computes the row start once.
template <bool kSmall>
void span(int32_t x, int32_t y, int32_t width, uint8_t color) {
    if (y < 0 || y >= kHeight) return;
    if constexpr (kSmall) {
        spanOnFilledTable(x, tableFilled() ? y : 0, width, color);
    } else {
        Columns columns;
        if (!clipColumns(x, width, columns)) return;
        fillPixels(rowStart(y) + columns.first, columns.pixels(), color);
    }
}

// Paints column x from row y to row y2, both included, in either order: the pixels of the
// vertical line between them, with the rows clipped once instead of per pixel.
inline void column(int32_t x, int32_t y, int32_t y2, uint8_t color) {
    if (x < 0 || x >= kWidth) return;
    int32_t top = y < y2 ? y : y2;
    int32_t bottom = y < y2 ? y2 : y;
    if (top < 0) top = 0;
    if (bottom >= kHeight) bottom = kHeight - 1;
    for (int32_t row = top; row <= bottom; ++row) {
        pc::storeByte(static_cast<uint16_t>(offsetTable[row] + x), color);
    }
}

// Rows top ... bottom, both included, of the two columns a and b (either may be off the screen;
// a side off it paints nothing). Once initVgafx has filled offsetTable, one loop steps the offset
// by a row and stores both pixels of a row; a side off the screen is replaced by the other, whose
// pixel is then stored twice, so that the loop has no test. Before, or with both sides off the
// screen, each column as offsetTable puts it.
inline void twoColumns(int32_t a, int32_t b, int32_t top, int32_t bottom, uint8_t color) {
    if (top < 0) top = 0;
    if (bottom >= kHeight) bottom = kHeight - 1;
    if (top > bottom) return;
    const auto onScreen = [](int32_t x) { return 0 <= x && x < kWidth; };
    const int32_t left = onScreen(a) ? a : b;
    const int32_t right = onScreen(b) ? b : a;
    // Tested here rather than through a and b, so that the compiler sees both offsets of a row
    // stay below 64000 and leaves them unwrapped.
    if (!tableFilled() || !onScreen(left) || !onScreen(right)) {
        column(a, top, bottom, color);
        column(b, top, bottom, color);
        return;
    }
    const int32_t stop = bottom * kWidth;
    for (int32_t row = top * kWidth; row <= stop; row += kWidth) {
        pc::storeByte(static_cast<uint16_t>(row + left), color);
        pc::storeByte(static_cast<uint16_t>(row + right), color);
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

// drawRect: the two edges as spans, the two sides as columns. The fast form paints the same
// pixels with less work: both edges cover the same columns, so it clips them once for both, and
// both sides cover the same rows, so one loop paints them (twoColumns).
template <bool kSmall>
void outline(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t color) {
    const int32_t bottom = int32_t{y} + height;
    const int32_t right = int32_t{x} + width;
    if constexpr (kSmall) {
        span<kSmall>(x, y, width, color);
        span<kSmall>(x, bottom, width, color);
        column(x, y, bottom, color);
        column(right, y, bottom, color);
    } else {
        Columns edge;
        if (clipColumns(x, width, edge)) {
            if (0 <= y && y < kHeight) fillPixels(rowStart(y) + edge.first, edge.pixels(), color);
            if (0 <= bottom && bottom < kHeight)
                fillPixels(rowStart(bottom) + edge.first, edge.pixels(), color);
        }
        twoColumns(x, right, y < bottom ? y : bottom, y < bottom ? bottom : y, color);
    }
}

// drawBar: one span per row on the screen. The small form clips every row's span again. Every
// row has the same columns, so the fast one clips them once and steps the offset a row, 320 bytes,
// at a time, as offsetTable's rows do once filled; before, every row is row 0, painted once.
template <bool kSmall>
void bar(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t color) {
    // Only rows that lie on the screen are visited, so the work is bounded by the screen.
    int32_t top = y;
    int32_t end = int32_t{y} + height;
    if (top < 0) top = 0;
    if (end > kHeight) end = kHeight;
    if constexpr (kSmall) {
        if (!tableFilled()) {  // before initVgafx every row lands on row 0
            if (top < end) span<kSmall>(x, 0, width, color);
            return;
        }
        for (int32_t row = top; row < end; ++row)
            spanOnFilledTable(x, row, width, color);
    } else {
        Columns columns;
        if (top >= end || !clipColumns(x, width, columns)) return;
        if (!tableFilled()) end = top + 1;  // every row lands on row 0: paint it once
        fillRows(rowStart(top) + columns.first, rowStart(end - 1) + columns.first, columns.pixels(),
                 color);
    }
}

// drawCircle: the whole-circle loop when it fits the screen; in the fast form the cut-circle loops
// when one edge or a corner cuts it; else each point clipped.
template <bool kSmall>
void circle(int16_t x, int16_t y, int16_t radius, uint8_t color) {
    const int32_t xl = circleLastStep(radius);
    // A circle wholly on the screen needs no clipping: its points are stored at fixed offsets
    // from the centre, 320 a row, once initVgafx has filled the table. The fast form also takes
    // a circle that one edge or two at a corner cut, testing only the points towards them; the
    // small one keeps to the two loops, as the DOS program has little room.
    const bool whole = tableFilled() && radius >= 0 && x - radius >= 0 && x + radius < kWidth &&
                       y - radius >= 0 && y + radius < kHeight;
    if (whole) {
        wholeCircle(offsetTable[y] + x, xl, radius, color);
        return;
    }
    if constexpr (!kSmall) {
        const AxisCut columns = axisCut(x, radius, kWidth);
        const AxisCut rows = axisCut(y, radius, kHeight);
        if (tableFilled() && radius >= 0 && columns.fits && rows.fits) {
            cutCircleOnSides(offsetTable[y] + x, columns, rows, xl, radius, color);
            return;
        }
    }
    // Mirrored coordinates are 32-bit, so a circle near the 16-bit limits never wraps a point
    // onto the far side of the coordinate range.
    const int32_t r = radius < 0 ? -int32_t{radius} : radius;
    circleSteps(r, xl, [x, y, color](int32_t i, int32_t c) {
        plotPair(x, i, y - c, color);
        plotPair(x, c, y - i, color);
        plotPair(x, i, y + c, color);
        plotPair(x, c, y + i, color);
    });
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
    vgafx_detail::line<pc::kSmallCode>(x, y, x2, y2, color);
}

inline void horizLine(int16_t x, int16_t y, int16_t width, uint8_t color) {
    vgafx_detail::span<pc::kSmallCode>(x, y, width, color);
}

inline void drawRect(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t color) {
    vgafx_detail::outline<pc::kSmallCode>(x, y, width, height, color);
}

inline void drawBar(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t color) {
    vgafx_detail::bar<pc::kSmallCode>(x, y, width, height, color);
}

inline void drawCircle(int16_t x, int16_t y, int16_t radius, uint8_t color) {
    vgafx_detail::circle<pc::kSmallCode>(x, y, radius, color);
}

#endif  // C++20
