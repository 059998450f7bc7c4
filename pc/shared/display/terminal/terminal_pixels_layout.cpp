#include "display/terminal/terminal_pixels_layout.h"

#include <algorithm>

#include "display/window/display_window_layout.h"

namespace pc {

PixelPlacement placePicture(const CellGrid& grid, bool squarePixels, bool cellAligned,
                            bool lastRowFree) {
    const int cellWidth = std::max(grid.cellWidth, 1);
    const int cellHeight = std::max(grid.cellHeight, 1);
    const int rows = std::max(grid.rows - (lastRowFree ? 1 : 0), 1);
    const int areaWidth = std::max(grid.columns, 1) * cellWidth;
    const int areaHeight = rows * cellHeight;
    Box box = pictureBox(areaWidth, areaHeight, squarePixels);
    if (box.height == 200 && box.width < 320 && areaWidth >= 320) {
        box.width = 320;
        box.x = (areaWidth - 320) / 2;
    }
    if (cellAligned) {
        box.x -= box.x % cellWidth;
        box.y -= box.y % cellHeight;
    }
    return {box.x / cellWidth,  box.y / cellHeight, box.x % cellWidth,
            box.y % cellHeight, box.width,          box.height};
}

}  // namespace pc
