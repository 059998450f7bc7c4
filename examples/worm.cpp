// Worm: a worm crawls over a grid of lanes, one pixel a frame, paced by the vertical retrace, and
// leaves a trail that changes colour as it goes. The arrow keys steer it: as in a maze game, a
// turn is taken at the next crossing of the lanes (every 8 pixels), one key a crossing, so keys
// pressed ahead of time are taken in order. Off one edge it comes back at the other. Esc ends
// it.
//
// The arrows have no ASCII code: getch() gives 0 for them and then their scan code, 72 up,
// 80 down, 75 left and 77 right.
#include <conio.h>  // kbhit(), getch(), inp()
#include <stdio.h>  // printf()

#include <cstdint>

#include "vgafx.h"

namespace {

constexpr int16_t kLane = 8;  // lanes every 8 pixels: 40 across, 25 down
constexpr int16_t kHead = 4;  // the worm is 4 pixels thick
constexpr uint8_t kHeadColor = 15;
constexpr uint8_t kCrossingColor = 8;  // dark grey dots where the lanes cross
constexpr int kEsc = 27;

// The hue rings of the default palette run from colour 32 to 103.
uint8_t trailColor(uint32_t frame) {
    return static_cast<uint8_t>(32 + frame / 8 % 72);
}

void waitRetrace() {
    while (inp(0x3DA) & 8) {
    }
    while (!(inp(0x3DA) & 8)) {
    }
}

struct Worm {
    int16_t x = 160, y = 96;
    int16_t dx = 1, dy = 0;
    uint32_t turns = 0;

    bool atCrossing() const { return x % kLane == 0 && y % kLane == 0; }

    // A key taken at a crossing: an arrow turns; false for Esc.
    bool steer(int key) {
        if (key == kEsc) return false;
        if (key != 0) return true;  // a key with ASCII: not an arrow
        const int scan = getch();   // 72 up, 80 down, 75 left, 77 right
        const auto ndx = static_cast<int16_t>(scan == 75 ? -1 : scan == 77 ? 1 : 0);
        const auto ndy = static_cast<int16_t>(scan == 72 ? -1 : scan == 80 ? 1 : 0);
        if (ndx == 0 && ndy == 0) return true;  // another key without ASCII
        if (ndx != dx || ndy != dy) ++turns;
        dx = ndx;
        dy = ndy;
        return true;
    }

    // One pixel on, wrapping at the edges of the 320 x 200 screen.
    void crawl() {
        x = static_cast<int16_t>((x + dx + 320) % 320);
        y = static_cast<int16_t>((y + dy + 200) % 200);
    }
};

void drawCrossings() {
    for (int16_t y = 0; y < 200; y = static_cast<int16_t>(y + kLane)) {
        for (int16_t x = 0; x < 320; x = static_cast<int16_t>(x + kLane))
            putPixel(static_cast<int16_t>(x + kHead / 2), static_cast<int16_t>(y + kHead / 2),
                     kCrossingColor);
    }
}

}  // namespace

int main() {
    initVgafx();
    drawCrossings();
    Worm worm;
    uint32_t frames = 0;
    for (bool running = true; running; ++frames) {
        const bool keyWaiting = kbhit() != 0;  // polled every frame, so the screen is shown
        if (worm.atCrossing() && keyWaiting) running = worm.steer(getch());
        if (!running) break;
        drawBar(worm.x, worm.y, kHead, kHead, trailColor(frames));  // the head becomes trail
        worm.crawl();
        drawBar(worm.x, worm.y, kHead, kHead, kHeadColor);
        waitRetrace();
    }
    closeVgafx();
    printf("WORM: %lu frames, %lu turns\n", static_cast<unsigned long>(frames),
           static_cast<unsigned long>(worm.turns));
    return 0;
}
