// SDL2_gfx as a peer: SDL's software renderer on an 8-bit, 320 x 200 surface. Palette entry i is
// the grey (i, i, i), so colour index i is asked for as that grey and lands as index i.
#include <SDL2/SDL.h>
#include <SDL2/SDL2_gfxPrimitives.h>

#include "peers.h"

namespace bench {
namespace {

SDL_Surface* surface = nullptr;
SDL_Renderer* renderer = nullptr;

void shape(const Shape& p) {
    const Uint8 c = p.color;
    switch (p.kind) {
        case Kind::Pixel:
            pixelRGBA(renderer, p.a, p.b, c, c, c, 255);
            break;
        case Kind::Line:
            lineRGBA(renderer, p.a, p.b, p.c, p.d, c, c, c, 255);
            break;
        case Kind::Circle:
            circleRGBA(renderer, p.a, p.b, p.c, c, c, c, 255);
            break;
        case Kind::Rect:
            rectangleRGBA(renderer, p.a, p.b, static_cast<Sint16>(p.a + p.c),
                          static_cast<Sint16>(p.b + p.d), c, c, c, 255);
            break;
        case Kind::Bar:
            if (p.c > 0 && p.d > 0) {
                boxRGBA(renderer, p.a, p.b, static_cast<Sint16>(p.a + p.c - 1),
                        static_cast<Sint16>(p.b + p.d - 1), c, c, c, 255);
            }
            break;
        case Kind::Span:
            if (p.c > 0)
                hlineRGBA(renderer, p.a, static_cast<Sint16>(p.a + p.c - 1), p.b, c, c, c, 255);
            break;
    }
}

void draw(const Shape* s, std::size_t n, bool) {
    for (std::size_t i = 0; i < n; ++i)
        shape(s[i]);
    SDL_RenderFlush(renderer);  // nothing may wait in a command queue past the timing
}

}  // namespace

bool openSdl2Gfx(Implementation& out) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 8, SDL_PIXELFORMAT_INDEX8);
    if (surface == nullptr) return false;
    SDL_Color greys[256];
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<Uint8>(i);
        greys[i] = {v, v, v, 255};
    }
    SDL_SetPaletteColors(surface->format->palette, greys, 0, 256);
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) return false;
    out = {"sdl2_gfx", draw};
    return true;
}

}  // namespace bench
