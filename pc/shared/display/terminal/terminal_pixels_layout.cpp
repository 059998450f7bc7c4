/*
 * Places the picture in the text area, working in pixels and splitting the result into a cell and
 * an offset inside it at the end. The reported sizes are clamped before anything is computed from
 * them. The limits on the picture's size shrink only the room it may fill, while centring uses the
 * whole area.
 */
#include "display/terminal/terminal_pixels_layout.h"

#include <algorithm>

#include "display/window/display_window_layout.h"

namespace pc {

PixelPlacement placePicture(const CellGrid& grid, bool squarePixels, bool cellAligned,
                            bool lastRowFree, PictureLimit largest) {
    const int cellWidth = std::clamp(grid.cellWidth, 1, kLargestCellWidth);
    const int cellHeight = std::clamp(grid.cellHeight, 1, kLargestCellHeight);
    constexpr int kMostCells = 65535;  // the kernel's window size counts cells in 16 bits
    const int rows = std::max(std::min(grid.rows, kMostCells) - (lastRowFree ? 1 : 0), 1);
    // With both factors clamped the product stays within int: 65535 * 512 is 33553920.
    const int areaWidth = std::clamp(grid.columns, 1, kMostCells) * cellWidth;
    const int areaHeight = rows * cellHeight;
    const auto room = [](int area, int terminalsLargest, int ours) {
        return std::min({area, terminalsLargest > 0 ? terminalsLargest : area, ours});
    };
    const int roomWidth = room(areaWidth, largest.width, kLargestPicture.width);
    const int roomHeight = room(areaHeight, largest.height, kLargestPicture.height);
    Box box = pictureBox(roomWidth, roomHeight, squarePixels);
    if (box.height == 200 && box.width < 320 && roomWidth >= 320) box.width = 320;
    box.x = (areaWidth - box.width) / 2;
    box.y = (areaHeight - box.height) / 2;
    if (cellAligned) {
        // With cells 10 pixels wide, x = 37 becomes 30: column 3 with offset 0 instead of 7.
        box.x -= box.x % cellWidth;
        box.y -= box.y % cellHeight;
    }
    return {box.x / cellWidth,  box.y / cellHeight, box.x % cellWidth,
            box.y % cellHeight, box.width,          box.height};
}

}  // namespace pc
