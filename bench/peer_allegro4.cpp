// Allegro 4 as a peer: an 8-bit memory bitmap of 320 x 200, no screen, no display driver.
// Allegro's corners are inclusive, so an outline from (x, y) to (x + width, y + height) and a
// filled block of width x height map onto rect and rectfill as below.
// peers.h comes first: it brings in vgafx.h, whose SGN allegro.h would otherwise turn into a macro.
#include "peers.h"

#include <allegro.h>

#include <cerrno>

namespace bench {
namespace {

BITMAP* surface = nullptr;

struct Allegro4 {
    static void putPixel(int16_t x, int16_t y, uint8_t color) { putpixel(surface, x, y, color); }
    static void drawLine(int16_t x, int16_t y, int16_t x2, int16_t y2, uint8_t color) {
        line(surface, x, y, x2, y2, color);
    }
    static void drawCircle(int16_t x, int16_t y, int16_t radius, uint8_t color) {
        circle(surface, x, y, radius, color);
    }
    static void drawRect(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t color) {
        rect(surface, x, y, x + width, y + height, color);
    }
    static void drawBar(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t color) {
        if (width > 0 && height > 0) rectfill(surface, x, y, x + width - 1, y + height - 1, color);
    }
    static void horizLine(int16_t x, int16_t y, int16_t width, uint8_t color) {
        if (width > 0) hline(surface, x, y, x + width - 1, color);
    }
};

void draw(const Case& c) {
    Allegro4 target;
    drawCase(target, c);
}

}  // namespace

bool openAllegro4(Peer& out) {
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return false;
    surface = create_bitmap_ex(8, 320, 200);
    if (surface == nullptr) return false;
    clear_to_color(surface, 0);
    out = {"allegro4", draw};
    return true;
}

}  // namespace bench
