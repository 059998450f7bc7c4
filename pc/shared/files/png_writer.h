// An 8-bit indexed PNG made in memory with zlib alone: the signature, IHDR, PLTE, pHYs, the
// pixels as IDAT chunks of 8192 bytes and IEND.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace pc {

struct IndexedPicture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::span<const uint8_t> pixels;  // width * height colour indexes, row after row
    std::span<const uint8_t> colors;  // red, green, blue of each entry: 3 bytes an entry, 1-256
    // The shape of a pixel as the pHYs chunk gives it: pixels per unit across and down.
    uint32_t pixelsAcross = 1;
    uint32_t pixelsDown = 1;
};

// The file's bytes. Every row is stored unfiltered and the whole image deflated at zlib's
// default level and strategy, with a 32 KiB window or, for a small picture, the smallest that
// holds it, so that the same picture always gives the same bytes. Empty when zlib fails (out of
// memory) or the picture does not hold together.
std::vector<uint8_t> encodePng(const IndexedPicture& picture);

}  // namespace pc
