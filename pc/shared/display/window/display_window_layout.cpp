/*
 * Finds the largest whole vertical scale at which the 200-row picture fits, both to place it in an
 * output and to size the first window; pictureWidth gives both the matching width.
 */
#include "display/window/display_window_layout.h"

#include <algorithm>

namespace pc {

int pictureWidth(int scale, bool squarePixels) {
    if (squarePixels) return 320 * scale;
    return (800 * scale + 1) / 3;  // 200 * scale * 4 / 3, rounded to the nearest pixel
}

Box pictureBox(int width, int height, bool squarePixels) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    int scale = height / 200;
    while (scale > 0 && pictureWidth(scale, squarePixels) > width)
        --scale;
    int w = 0;
    int h = 0;
    if (scale > 0) {
        w = pictureWidth(scale, squarePixels);
        h = 200 * scale;
    } else {
        // Too small for whole rows: the largest box of the right shape.
        const int across = squarePixels ? 8 : 4;
        const int down = squarePixels ? 5 : 3;
        // At 4:3, 100 x 100 gives h 75 and w 100. For 1 x 1 both come to 0, hence the raise to 1
        // below.
        h = std::min(height, width * down / across);
        w = std::min(width, (h * across + down / 2) / down);
        h = std::max(h, 1);
        w = std::max(w, 1);
    }
    return {(width - w) / 2, (height - h) / 2, w, h};
}

// A 1920 x 1080 desktop allows 1728 x 918, so 4:3 stops at scale 4: 1067 x 800.
Size firstWindowSize(int desktopWidth, int desktopHeight, bool squarePixels) {
    int scale = 1;
    while (pictureWidth(scale + 1, squarePixels) <= desktopWidth * 9 / 10 &&
           200 * (scale + 1) <= desktopHeight * 17 / 20) {
        ++scale;
    }
    return {pictureWidth(scale, squarePixels), 200 * scale};
}

}  // namespace pc
