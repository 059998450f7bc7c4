#include "display/terminal/terminal_pixels_layout.h"

#include <algorithm>

#include "display/window/display_window_layout.h"

namespace pc {

PixelPlacement placePicture(const CellGrid& grid, bool squarePixels, bool cellAligned,
                            bool lastRowFree, PictureLimit largest) {
    const int cellWidth = std::max(grid.cellWidth, 1);
    const int cellHeight = std::max(grid.cellHeight, 1);
    const int rows = std::max(grid.rows - (lastRowFree ? 1 : 0), 1);
    const int areaWidth = std::max(grid.columns, 1) * cellWidth;
    const int areaHeight = rows * cellHeight;
    const int roomWidth = largest.width > 0 ? std::min(areaWidth, largest.width) : areaWidth;
    const int roomHeight = largest.height > 0 ? std::min(areaHeight, largest.height) : areaHeight;
    Box box = pictureBox(roomWidth, roomHeight, squarePixels);
    if (box.height == 200 && box.width < 320 && roomWidth >= 320) box.width = 320;
    box.x = (areaWidth - box.width) / 2;
    box.y = (areaHeight - box.height) / 2;
    if (cellAligned) {
        box.x -= box.x % cellWidth;
        box.y -= box.y % cellHeight;
    }
    return {box.x / cellWidth,  box.y / cellHeight, box.x % cellWidth,
            box.y % cellHeight, box.width,          box.height};
}

}  // namespace pc
