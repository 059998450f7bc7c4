// The picture a pixel terminal shows: the 320 x 200 screen scaled to the placement's size by
// repeating pixels (never blending), and the parts of it that changed between two frames.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "machine/palette.h"

namespace pc {

// For each pixel column and row of a picture of width x height, the screen column and row it
// shows (see sourceColumn, sourceRow).
struct PictureScale {
    PictureScale(int width, int height);
    int width;
    int height;
    std::vector<uint16_t> column;
    std::vector<uint8_t> row;
};

// A rectangle of the picture, in its pixels.
struct PixelRect {
    int x;
    int y;
    int width;
    int height;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

using ScreenColours = std::array<Rgb888, 256>;
ScreenColours screenColours(const Palette& palette);

// Rectangles of the picture that together hold every picture pixel whose screen pixel differs
// between `shown` and `next` (64000 bytes each). The picture is cut into bands `bandHeight`
// pixels tall; a band with changes is covered from its first to its last changed column, widened
// outwards to multiples of `columnStep`, and neighbouring bands with changes become one
// rectangle. Empty when nothing changed.
std::vector<PixelRect> changedRects(std::span<const uint8_t> shown, std::span<const uint8_t> next,
                                    const PictureScale& scale, int bandHeight, int columnStep);

}  // namespace pc
