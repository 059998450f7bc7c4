/*
 * Maps the 320 x 200 screen onto a picture of another size and finds which parts of that picture a
 * new frame changes. PictureScale holds the mapping as two lookup tables from picture pixel to
 * screen pixel. changedRects compares the frames in screen pixels, then searches those tables
 * backwards, so its rectangles are in the pixels of the scale it is given.
 */
#include "display/terminal/terminal_pixels_image.h"

#include <algorithm>

#include "display/terminal/terminal_pixels_layout.h"

namespace pc {

PictureScale::PictureScale(int w, int h)
    : width(std::max(w, 1)),
      height(std::max(h, 1)),
      column(static_cast<size_t>(width)),
      row(static_cast<size_t>(height)) {
    // Neither table ever decreases from one entry to the next; the binary searches in changedRects
    // depend on that for the columns.
    for (int x = 0; x < width; ++x)
        column[static_cast<size_t>(x)] = static_cast<uint16_t>(sourceColumn(x, width));
    for (int y = 0; y < height; ++y)
        row[static_cast<size_t>(y)] = static_cast<uint8_t>(sourceRow(y, height));
}

ScreenColours screenColours(const Palette& palette) {
    ScreenColours colours;
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = toRgb888(palette[i]);
    return colours;
}

std::vector<PixelRect> changedRects(std::span<const uint8_t> shown, std::span<const uint8_t> next,
                                    const PictureScale& scale, int bandHeight, int columnStep) {
    constexpr int kWidth = 320;
    constexpr int kHeight = 200;
    // The changed screen columns of each screen row, [first, end); first == end: none.
    std::array<int, kHeight> first{};
    std::array<int, kHeight> end{};
    for (int y = 0; y < kHeight; ++y) {
        const uint8_t* a = shown.data() + y * kWidth;
        const uint8_t* b = next.data() + y * kWidth;
        int x0 = 0;
        // In an unchanged row x0 runs to 320 and x1 stays there, so first equals end; differences
        // at columns 5 and 9 alone give 5 and 10.
        while (x0 < kWidth && a[x0] == b[x0])
            ++x0;
        int x1 = kWidth;
        while (x1 > x0 && a[x1 - 1] == b[x1 - 1])
            --x1;
        first[static_cast<size_t>(y)] = x0;
        end[static_cast<size_t>(y)] = x1;
    }

    bandHeight = std::max(bandHeight, 1);
    columnStep = std::max(columnStep, 1);
    std::vector<PixelRect> rects;
    bool extending = false;  // the last rectangle ends at the band before this one
    for (int top = 0; top < scale.height; top += bandHeight) {
        const int bottom = std::min(top + bandHeight, scale.height);
        int x0 = kWidth;
        int x1 = 0;
        for (int y = scale.row[static_cast<size_t>(top)];
             y <= scale.row[static_cast<size_t>(bottom - 1)]; ++y) {
            if (first[static_cast<size_t>(y)] == end[static_cast<size_t>(y)]) continue;
            x0 = std::min(x0, first[static_cast<size_t>(y)]);
            x1 = std::max(x1, end[static_cast<size_t>(y)]);
        }
        // The picture columns that show screen columns x0 ... x1 - 1.
        const auto left = std::lower_bound(scale.column.begin(), scale.column.end(), x0);
        const auto right = std::lower_bound(left, scale.column.end(), x1);
        // A picture narrower than the screen skips columns: at width 160 it shows only the odd
        // ones, so a change in column 4 alone gives left == right and needs no rectangle.
        if (x0 >= x1 || left == right) {
            extending = false;
            continue;
        }
        int from = static_cast<int>(left - scale.column.begin());
        int to = static_cast<int>(right - scale.column.begin());
        from -= from % columnStep;
        to = std::min(scale.width, (to + columnStep - 1) / columnStep * columnStep);
        if (extending) {
            PixelRect& r = rects.back();
            // The right edge is worked out before r.x moves, since r.width still counts from the
            // old r.x.
            const int rectEnd = std::max(r.x + r.width, to);
            r.x = std::min(r.x, from);
            r.width = rectEnd - r.x;
            r.height = bottom - r.y;
        } else {
            rects.push_back({from, top, to - from, bottom - top});
        }
        extending = true;
    }
    return rects;
}

}  // namespace pc
