// The blocks of a GIF89a file with 256-colour tables, appended to bytes in memory: the header,
// the looping extension, a frame's control extension, an LZW-compressed image and the trailer.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace pc {

using GifColors = std::span<const uint8_t, 768>;  // red, green, blue of each of 256 entries
constexpr int kGifNoTransparency = -1;

// "GIF89a", the logical screen (with its global table, background 0) and the pixel aspect byte:
// (aspect + 15) / 64 is a pixel's width over its height, 0 for square.
void putGifHeader(std::vector<uint8_t>& out, uint16_t width, uint16_t height, GifColors colors,
                  uint8_t aspect);
// The application extension that makes viewers play the animation again and again.
void putGifLoopForever(std::vector<uint8_t>& out);
// The graphic control extension of the next image: shown for `delay` hundredths of a second, then
// left in place for the next; `transparent` is the index of the pixels left as they were, or
// kGifNoTransparency.
void putGifFrameControl(std::vector<uint8_t>& out, uint16_t delay, int transparent);

// One image: its place on the logical screen, its own colour table (none: the global one) and its
// width * height indexes, row after row. Compressed with variable-length codes of 9 to 12 bits,
// a clear code first and again whenever all 4096 codes are taken, in sub-blocks of 255 bytes.
struct GifImage {
    uint16_t left = 0;
    uint16_t top = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    const uint8_t* ownColors = nullptr;  // 768 bytes, or nullptr for the global table
    std::span<const uint8_t> pixels;
};
void putGifImage(std::vector<uint8_t>& out, const GifImage& image);

void putGifTrailer(std::vector<uint8_t>& out);

}  // namespace pc
