// The window's picture, scaled by the program's own code so that no system stretching blurs it.
#include "display/window/window_picture.h"

#include <algorithm>
#include <array>

#include <pc.h>

namespace pc {

void scalePicture(std::span<const uint8_t> screen, const Palette& palette, const Box& box,
                  std::vector<uint32_t>& out) {
    const auto width = static_cast<size_t>(std::max(box.width, 0));
    const auto height = static_cast<size_t>(std::max(box.height, 0));
    out.resize(width * height);
    std::array<uint32_t, 256> colours;
    for (size_t i = 0; i < colours.size(); ++i) {
        const Rgb888 c = toRgb888(palette[i]);
        colours[i] = uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
    }
    std::vector<uint16_t> column(width);
    for (size_t x = 0; x < width; ++x)
        column[x] = static_cast<uint16_t>(x * kScreenWidth / width);
    size_t shownRow = kScreenHeight;  // none yet
    for (size_t y = 0; y < height; ++y) {
        uint32_t* row = out.data() + y * width;
        const size_t source = y * kScreenHeight / height;
        if (source == shownRow) {  // the next device row of the same screen row
            std::copy_n(row - width, width, row);
            continue;
        }
        const uint8_t* pixels = screen.data() + source * kScreenWidth;
        for (size_t x = 0; x < width; ++x)
            row[x] = colours[pixels[column[x]]];
        shownRow = source;
    }
}

}  // namespace pc
