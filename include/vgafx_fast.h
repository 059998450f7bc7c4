// vgafx_fast.h: the fast forms of vgafx.h's drawing loops, for a PC with room for code.
//
// What they cost and what they need. On the host the small forms take about 1.5 x as long as
// these for a pass of the demo drawn again and again, 1.35 x for passes drawn once, and 1.76 x
// the instructions (3650 against 2064 a pass; bench/vgafx_bench and bench/instruction-counts
// with pc::kSmallCode set to true). These are larger: PIXSHOW.COM built with them would take
// 21808 bytes before any 64-bit division is added, against 5980 with the small forms and its
// limit of 6 KiB. And they need 64-bit division of the toolchain: a line that starts off the
// screen finds its first pixel on it with 64-bit quotients, which g++ -m16 leaves to libgcc's
// __divdi3 and __divmoddi4, and the DOS program links no libgcc: pc::kSmallCode = false on DOS
// fails to link on __divdi3. They compute row starts as y * 320, so they hold only once
// initVgafx has filled offsetTable; vgafx_detail::inForm takes them only then.
//
// vgafx.h includes this header after the machinery both forms share, and its choice between the
// forms comes after it; it is not included on its own. Each routine here paints exactly the
// pixels of its small form in vgafx.h.
#pragma once

namespace vgafx_detail::fast_form {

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
    const uint16_t c = colorWord(color);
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

// Moves the walk from its pixel off the screen at once to the first of its pixels on the screen;
// false when it has none there.
inline bool skipToScreen(LineWalk& walk) {
    const int64_t skip = stepsToScreen(walk.major(), walk.minor(), walk.s, walk.m, walk.n);
    if (skip >= walk.steps) return false;
    // After `skip` steps the shorter axis has moved (s + skip * n) / m times; below 2^32.
    const int64_t sum = walk.s + skip * walk.n;
    const auto moves = static_cast<int32_t>(sum / walk.m);
    const auto along = static_cast<int32_t>(skip);
    walk.s = static_cast<int32_t>(sum % walk.m);
    walk.x += walk.alongX() ? along * walk.d1x : moves * walk.d1x;
    walk.y += walk.alongX() ? moves * walk.d1y : along * walk.d1y;
    walk.steps -= along;
    return onScreen(walk.x, walk.y);  // false when the screen lies between the steps' pixels
}

// drawLine: the part before the screen skipped at once, then the run on the screen in stretches,
// or a pixel a step when it is short.
inline void line(int32_t x, int32_t y, int32_t x2, int32_t y2, uint8_t color) {
    LineWalk walk(x, y, x2, y2);
    if (!onScreen(walk.x, walk.y) && !skipToScreen(walk)) return;
    const int32_t run = walk.runOnScreen();
    if (run < kStretchRunFrom) return walk.paintRun<Form::Fast>(run, color);
    // A line that moves along its shorter axis on at most every second step is painted in
    // straight stretches that a diagonal step joins. A steeper one is painted in diagonal
    // stretches that a straight step joins: the same walk, seen from the other side, has the
    // error term m - 1 - s, which grows by m - n and passes m exactly on the straight steps.
    const LineWalk::Offsets o = walk.offsets<Form::Fast>();
    const int32_t m = walk.m;
    const int32_t n = walk.n;
    const bool fromStraight = 2 * n <= m;
    stretches(o.at, fromStraight ? walk.s : m - 1 - walk.s, run, m, fromStraight ? n : m - n,
              fromStraight ? o.straight : o.diagonal, fromStraight ? o.diagonal : o.straight,
              color);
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

// Rows top ... bottom (top <= bottom), both included, of the two columns a and b (either may be
// off the screen; a side off it paints nothing). One loop steps the offset by a row and stores
// both pixels of a row; a side off the screen is replaced by the other, whose pixel is then
// stored twice, so that the loop has no test. With both sides off the screen, each column on its
// own.
inline void twoColumns(int32_t a, int32_t b, int32_t top, int32_t bottom, uint8_t color) {
    const Range rows = clip(top, bottom - top + 1, kHeight);
    if (rows.empty()) return;
    const auto inColumns = [](int32_t x) { return 0 <= x && x < kWidth; };
    const int32_t left = inColumns(a) ? a : b;
    const int32_t right = inColumns(b) ? b : a;
    // Tested here rather than through a and b, so that the compiler sees both offsets of a row
    // stay below 64000 and leaves them unwrapped.
    if (!inColumns(left) || !inColumns(right)) {
        column(a, top, bottom, color);
        column(b, top, bottom, color);
        return;
    }
    const int32_t stop = (rows.end - 1) * kWidth;
    for (int32_t row = rows.first * kWidth; row <= stop; row += kWidth) {
        pc::storeByte(static_cast<uint16_t>(row + left), color);
        pc::storeByte(static_cast<uint16_t>(row + right), color);
    }
}

// drawRect: the pixels of the small form with less work: both edges cover the same columns, so
// they are clipped once for both, and both sides cover the same rows, so one loop paints them.
inline void outline(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t color) {
    const int32_t bottom = y + height;
    const Range edge = clip(x, width, kWidth);
    if (!edge.empty()) {
        if (0 <= y && y < kHeight)
            fillPixels(rowStart<Form::Fast>(y) + edge.first, edge.count(), color);
        if (0 <= bottom && bottom < kHeight)
            fillPixels(rowStart<Form::Fast>(bottom) + edge.first, edge.count(), color);
    }
    twoColumns(x, x + width, y < bottom ? y : bottom, y < bottom ? bottom : y, color);
}

// drawBar: the columns and rows clipped once, then the rows filled by a loop picked once for
// their width.
inline void bar(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t color) {
    const Range rows = clip(y, height, kHeight);
    const Range columns = clip(x, width, kWidth);
    if (rows.empty() || columns.empty()) return;
    fillRows(rowStart<Form::Fast>(rows.first) + columns.first,
             rowStart<Form::Fast>(rows.end - 1) + columns.first, columns.count(), color);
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
        case 4:  // whole, which circle() paints with wholeCircle: the same pixels
            return cutCircle<0, 0>(centre, x, y, last, r, color);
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

// drawCircle: the whole-circle loop when it fits the screen; the cut-circle loops when one edge or
// two at a corner cut it, testing only the points towards them; else each point clipped.
inline void circle(int32_t x, int32_t y, int16_t radius, uint8_t color) {
    const int32_t last = circleLastStep(radius);
    if (circleOnScreen(x, y, radius)) return wholeCircle<Form::Fast>(x, y, last, radius, color);
    const AxisCut columns = axisCut(x, radius, kWidth);
    const AxisCut rows = axisCut(y, radius, kHeight);
    if (radius >= 0 && columns.fits && rows.fits)
        return cutCircleOnSides(rowStart<Form::Fast>(y) + x, columns, rows, last, radius, color);
    clippedCircle(x, y, radius, last, color);
}

}  // namespace vgafx_detail::fast_form
