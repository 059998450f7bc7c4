// SDL2_gfx as a peer: SDL's software renderer on an 8-bit, 320 x 200 surface. Palette entry i is
// the grey (i, i, i), so colour index i is asked for as that grey and lands as index i.
#include <SDL2/SDL.h>
#include <SDL2/SDL2_gfxPrimitives.h>

#include "peers.h"

namespace bench {
namespace {

SDL_Surface* surface = nullptr;
SDL_Renderer* renderer = nullptr;

struct Sdl2Gfx {
    static void putPixel(int16_t x, int16_t y, uint8_t c) {
        pixelRGBA(renderer, x, y, c, c, c, 255);
    }
    static void drawLine(int16_t x, int16_t y, int16_t x2, int16_t y2, uint8_t c) {
        lineRGBA(renderer, x, y, x2, y2, c, c, c, 255);
    }
    static void drawCircle(int16_t x, int16_t y, int16_t radius, uint8_t c) {
        circleRGBA(renderer, x, y, radius, c, c, c, 255);
    }
    static void drawRect(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t c) {
        rectangleRGBA(renderer, x, y, static_cast<Sint16>(x + width),
                      static_cast<Sint16>(y + height), c, c, c, 255);
    }
    static void drawBar(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t c) {
        if (width > 0 && height > 0) {
            boxRGBA(renderer, x, y, static_cast<Sint16>(x + width - 1),
                    static_cast<Sint16>(y + height - 1), c, c, c, 255);
        }
    }
    static void horizLine(int16_t x, int16_t y, int16_t width, uint8_t c) {
        if (width > 0) hlineRGBA(renderer, x, static_cast<Sint16>(x + width - 1), y, c, c, c, 255);
    }
};

void draw(const Case& c) {
    Sdl2Gfx target;
    drawCase(target, c);
    SDL_RenderFlush(renderer);  // nothing may wait in a command queue past the timing
}

}  // namespace

bool openSdl2Gfx(Peer& out) {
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
