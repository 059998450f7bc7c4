// The default 256-colour palette of the VGA BIOS, as 6-bit DAC entries.
#include "machine/palette.h"

namespace pc {
namespace {

// 24 hues around the colour wheel, blue to magenta to red to yellow to green to cyan and back,
// built from five channel levels lo < ... < hi.
void hueRing(Palette& p, int start, const uint8_t (&level)[5]) {
    const uint8_t lo = level[0];
    const uint8_t hi = level[4];
    for (int k = 0; k < 4; ++k) {
        const uint8_t up = level[k];         // rising lo ... (not yet hi)
        const uint8_t down = level[4 - k];   // falling hi ... (not yet lo)
        p[start + k] = {up, lo, hi};         // blue -> magenta
        p[start + 4 + k] = {hi, lo, down};   // magenta -> red
        p[start + 8 + k] = {hi, up, lo};     // red -> yellow
        p[start + 12 + k] = {down, hi, lo};  // yellow -> green
        p[start + 16 + k] = {lo, hi, up};    // green -> cyan
        p[start + 20 + k] = {lo, down, hi};  // cyan -> blue
    }
}

Palette makeDefault() {
    Palette p{};
    // The 16 colours of the text modes: dark ones at 42, bright ones with 21 added.
    constexpr uint8_t kClassic[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                         {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                         {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                         {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    for (int i = 0; i < 16; ++i)
        p[i] = {kClassic[i][0], kClassic[i][1], kClassic[i][2]};

    constexpr uint8_t kGrey[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i)
        p[16 + i] = {kGrey[i], kGrey[i], kGrey[i]};

    // Three intensities (high, medium, low), each with three saturations (full, half, pale).
    constexpr uint8_t kRings[9][5] = {
        {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
    for (int r = 0; r < 9; ++r)
        hueRing(p, 32 + 24 * r, kRings[r]);
    // Entries 248 ... 255 stay black.
    return p;
}

}  // namespace

const Palette& defaultPalette() {
    static const Palette palette = makeDefault();
    return palette;
}

}  // namespace pc
