// Allegro 4 as a peer: an 8-bit memory bitmap of 320 x 200, no screen, no display driver.
// Allegro's corners are inclusive, so an outline from (x, y) to (x + width, y + height) and a
// filled block of width x height map onto rect and rectfill as below.
#include <allegro.h>

#include <cerrno>

#include "peers.h"

namespace bench {
namespace {

BITMAP* surface = nullptr;

void drawPass(const Shape* s) {
    putpixel(surface, s[0].a, s[0].b, s[0].color);
    line(surface, s[1].a, s[1].b, s[1].c, s[1].d, s[1].color);
    circle(surface, s[2].a, s[2].b, s[2].c, s[2].color);
    rect(surface, s[3].a, s[3].b, s[3].a + s[3].c, s[3].b + s[3].d, s[3].color);
    if (s[4].c > 0 && s[4].d > 0) {
        rectfill(surface, s[4].a, s[4].b, s[4].a + s[4].c - 1, s[4].b + s[4].d - 1, s[4].color);
    }
}

void draw(const Shape* s, std::size_t n, bool passes) {
    if (passes) {
        for (std::size_t i = 0; i + 5 <= n; i += 5)
            drawPass(s + i);
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Shape& p = s[i];
        switch (p.kind) {
            case Kind::Pixel:
                putpixel(surface, p.a, p.b, p.color);
                break;
            case Kind::Line:
                line(surface, p.a, p.b, p.c, p.d, p.color);
                break;
            case Kind::Circle:
                circle(surface, p.a, p.b, p.c, p.color);
                break;
            case Kind::Rect:
                rect(surface, p.a, p.b, p.a + p.c, p.b + p.d, p.color);
                break;
            case Kind::Bar:
                if (p.c > 0 && p.d > 0) {
                    rectfill(surface, p.a, p.b, p.a + p.c - 1, p.b + p.d - 1, p.color);
                }
                break;
            case Kind::Span:
                if (p.c > 0) hline(surface, p.a, p.b, p.a + p.c - 1, p.color);
                break;
        }
    }
}

}  // namespace

bool openAllegro4(Implementation& out) {
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return false;
    surface = create_bitmap_ex(8, 320, 200);
    if (surface == nullptr) return false;
    clear_to_color(surface, 0);
    out = {"allegro4", draw};
    return true;
}

}  // namespace bench
