// Where the picture goes in a terminal that draws pixels, and which screen pixel each of its
// pixels shows. Pure arithmetic.
#pragma once

#include <cstdint>

namespace pc {

// The terminal's text area: its cells and the size of one cell in pixels.
struct CellGrid {
    int columns;
    int rows;
    int cellWidth;
    int cellHeight;
};

// The picture in the terminal: its top left corner is `offsetX`, `offsetY` pixels into the cell
// at `column`, `row` (counted from 0), and it is `width` x `height` pixels.
struct PixelPlacement {
    int column;
    int row;
    int offsetX;
    int offsetY;
    int width;
    int height;
    friend bool operator==(const PixelPlacement&, const PixelPlacement&) = default;
};

// The picture as large as the text area allows, centred, with every framebuffer row the same
// whole number of pixels tall: the 4:3 shape of a VGA monitor (8:5 with square pixels), except
// at one pixel a row, where 4:3 would be 267 pixels wide and lose columns, so it is 320 x 200. An
// area too small for that gets the largest picture of the right shape that fits.
// `cellAligned`: the picture starts at a cell's corner (sixel images start at the cursor).
// `lastRowFree`: the last text row stays empty (an image touching it scrolls the screen).
// `largest`: the largest image the terminal shows, in pixels (0 in either: no limit); the
// picture is chosen to fit inside it, still centred in the whole text area.
struct PictureLimit {
    int width = 0;
    int height = 0;
};
// Bounds on the sizes a terminal reports, which come from outside the program like any input:
// no screen has larger cells, and a picture past kLargestPicture (wider than an 8K screen's
// 7680 x 4320 area) would take seconds a frame and gigabytes for nothing a person could see.
inline constexpr int kLargestCellWidth = 512;
inline constexpr int kLargestCellHeight = 1024;
inline constexpr PictureLimit kLargestPicture{8192, 4608};

// Within kLargestPicture always, whatever `largest` says.
PixelPlacement placePicture(const CellGrid& grid, bool squarePixels, bool cellAligned,
                            bool lastRowFree, PictureLimit largest = {});

// The screen column (0 ... 319) shown at pixel column x of a picture `width` pixels wide, and
// the screen row (0 ... 199) shown at pixel row y of one `height` pixels tall: the pixel whose
// area holds the centre of the picture's pixel.
inline int sourceColumn(int x, int width) {
    return static_cast<int>((2 * int64_t{x} + 1) * 320 / (2 * int64_t{width}));
}
inline int sourceRow(int y, int height) {
    return static_cast<int>((2 * int64_t{y} + 1) * 200 / (2 * int64_t{height}));
}

}  // namespace pc
