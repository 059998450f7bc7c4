// The VGA DAC's colour table: 256 entries of 6-bit red, green and blue.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pc {

// One DAC entry, each channel 0 ... 63.
struct Rgb666 {
    uint8_t r, g, b;
    friend bool operator==(const Rgb666&, const Rgb666&) = default;
};

// One screen colour, each channel 0 ... 255.
struct Rgb888 {
    uint8_t r, g, b;
    friend bool operator==(const Rgb888&, const Rgb888&) = default;
};

using Palette = std::array<Rgb666, 256>;

// The table that the VGA BIOS installs when it sets mode 13h.
const Palette& defaultPalette();

// Widens a 6-bit DAC value to 8 bits so that 0 stays 0 and 63 becomes 255.
constexpr uint8_t widen6(uint8_t v) {
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}

constexpr Rgb888 toRgb888(Rgb666 c) {
    return {widen6(c.r), widen6(c.g), widen6(c.b)};
}

// The whole table widened, red, green and blue of each entry, as PNG and GIF files store it.
using RgbBytes = std::array<uint8_t, 3 * 256>;
constexpr RgbBytes toRgbBytes(const Palette& palette) {
    RgbBytes bytes{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const Rgb888 c = toRgb888(palette[i]);
        bytes[3 * i] = c.r;
        bytes[3 * i + 1] = c.g;
        bytes[3 * i + 2] = c.b;
    }
    return bytes;
}

}  // namespace pc
