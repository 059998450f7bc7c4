#include "display/terminal/terminal_sixel.h"

#include <algorithm>
#include <array>
#include <vector>

namespace pc {
namespace {

int percent(uint8_t v) {
    return (v * 100 + 127) / 255;
}

// One colour's sixels across a band, `count` times the character `c`, the way sixel repeats.
void appendRun(char c, int count, std::string& out) {
    if (count > 3) {
        out += '!';
        out += std::to_string(count);
        out += c;
    } else {
        out.append(static_cast<size_t>(count), c);
    }
}

}  // namespace

void appendSixelImage(std::span<const uint8_t> pixels, const ScreenColours& colours,
                      const PictureScale& scale, const PixelRect& rect, int blackRowsBelow,
                      std::string& out) {
    blackRowsBelow = std::max(blackRowsBelow, 0);
    const int height = rect.height + blackRowsBelow;
    // DCS P1=0, P2=1 (bits that are 0 leave the screen as it is), P3=0; raster attributes: pixels
    // 1:1, width x height.
    out += "\x1bP0;1;0q\"1;1;" + std::to_string(rect.width) + ";" + std::to_string(height);

    // The register of each pixel of the rectangle, row after row: its palette index, or
    // kSixelBlack in the rows below.
    const size_t w = static_cast<size_t>(rect.width);
    std::vector<uint16_t> indices(w * static_cast<size_t>(height), kSixelBlack);
    std::array<bool, 257> used{};
    used[kSixelBlack] = blackRowsBelow > 0;
    for (int y = 0; y < rect.height; ++y) {
        const uint8_t* line =
            pixels.data() + size_t{scale.row[static_cast<size_t>(rect.y + y)]} * 320;
        for (size_t x = 0; x < w; ++x) {
            const uint8_t index = line[scale.column[static_cast<size_t>(rect.x) + x]];
            indices[static_cast<size_t>(y) * w + x] = index;
            used[index] = true;
        }
    }
    for (int i = 0; i <= kSixelBlack; ++i) {
        if (!used[static_cast<size_t>(i)]) continue;
        const Rgb888 c = i == kSixelBlack ? Rgb888{0, 0, 0} : colours[static_cast<size_t>(i)];
        out += '#' + std::to_string(i) + ";2;" + std::to_string(percent(c.r)) + ";" +
               std::to_string(percent(c.g)) + ";" + std::to_string(percent(c.b));
    }

    // Each band of six rows: for every colour in it, a line of sixels (bit n: row n of the band),
    // then "$" back to the band's start; "-" moves to the next band.
    std::vector<uint8_t> bits(257 * w);
    for (int top = 0; top < height; top += 6) {
        const int rows = std::min(6, height - top);
        std::array<int, 257> firstX;
        std::array<int, 257> lastX;
        firstX.fill(rect.width);
        lastX.fill(-1);
        for (int r = 0; r < rows; ++r) {
            const uint16_t* line = indices.data() + static_cast<size_t>(top + r) * w;
            for (size_t x = 0; x < w; ++x) {
                const uint16_t index = line[x];
                bits[index * w + x] |= static_cast<uint8_t>(1 << r);
                firstX[index] = std::min(firstX[index], static_cast<int>(x));
                lastX[index] = std::max(lastX[index], static_cast<int>(x));
            }
        }
        bool firstColour = true;
        for (int i = 0; i <= kSixelBlack; ++i) {
            if (lastX[static_cast<size_t>(i)] < 0) continue;
            if (!firstColour) out += '$';
            firstColour = false;
            out += '#' + std::to_string(i);
            uint8_t* line = bits.data() + static_cast<size_t>(i) * w;
            // Columns before the colour's first one are skipped as empty sixels ('?').
            appendRun('?', firstX[static_cast<size_t>(i)], out);
            int x = firstX[static_cast<size_t>(i)];
            const int last = lastX[static_cast<size_t>(i)];
            while (x <= last) {
                const uint8_t v = line[x];
                int run = 1;
                while (x + run <= last && line[x + run] == v)
                    ++run;
                appendRun(static_cast<char>('?' + v), run, out);
                x += run;
            }
            std::fill(line + firstX[static_cast<size_t>(i)], line + last + 1, uint8_t{0});
        }
        if (top + 6 < height) out += '-';
    }
    out += "\x1b\\";
}

}  // namespace pc
