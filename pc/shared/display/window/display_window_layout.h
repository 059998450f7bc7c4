// Where the picture goes in a window: pure arithmetic, apart from SDL so that it can be tested.
#pragma once

namespace pc {

struct Size {
    int width;
    int height;
};

struct Box {
    int x;
    int y;
    int width;
    int height;
    friend bool operator==(const Box&, const Box&) = default;
};

// The picture's width for a whole-number vertical scale: 320 x 200 shaped 4:3 as a VGA monitor
// shows it (each pixel 1.2 times as tall as wide), or 8:5 with square pixels.
int pictureWidth(int scale, bool squarePixels);

// The picture inside an output of width x height pixels, centred, black bars around it. Every
// framebuffer row is equally thick: the height is 200 times the largest whole scale that fits.
// An output less than 200 pixels tall (or too narrow for scale 1) gets the largest box that fits.
Box pictureBox(int width, int height, bool squarePixels);

// The first window size on a desktop of width x height: the largest whole scale that leaves a
// margin around the window, at least scale 1.
Size firstWindowSize(int desktopWidth, int desktopHeight, bool squarePixels);

}  // namespace pc
