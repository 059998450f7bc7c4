#include "display/terminal/terminal_kitty.h"

#include <zlib.h>

#include <vector>

namespace pc {
namespace {

// Base64 characters in one chunk of a command, the most the protocol allows.
constexpr size_t kChunk = 4096;

void appendRgb(std::span<const uint8_t> pixels, const ScreenColours& colours,
               const PictureScale& scale, const PixelRect& rect, std::vector<uint8_t>& rgb) {
    rgb.resize(static_cast<size_t>(rect.width) * rect.height * 3);
    uint8_t* out = rgb.data();
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        const uint8_t* line = pixels.data() + size_t{scale.row[static_cast<size_t>(y)]} * 320;
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            const Rgb888 c = colours[line[scale.column[static_cast<size_t>(x)]]];
            *out++ = c.r;
            *out++ = c.g;
            *out++ = c.b;
        }
    }
}

std::string compressedBase64(const std::vector<uint8_t>& rgb) {
    uLongf size = compressBound(static_cast<uLong>(rgb.size()));
    std::vector<uint8_t> packed(size);
    // Level 6, not the fastest: repeated rows are a match a whole row back, which level 1 mostly
    // misses (measured: edits about 2.7 times larger at level 1).
    if (compress2(packed.data(), &size, rgb.data(), static_cast<uLong>(rgb.size()), 6) != Z_OK) {
        size = 0;
    }
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        const uint32_t a = packed[i];
        const uint32_t b = i + 1 < size ? packed[i + 1] : 0;
        const uint32_t c = i + 2 < size ? packed[i + 2] : 0;
        const uint32_t v = (a << 16) | (b << 8) | c;
        text += kDigits[(v >> 18) & 63];
        text += kDigits[(v >> 12) & 63];
        text += i + 1 < size ? kDigits[(v >> 6) & 63] : '=';
        text += i + 2 < size ? kDigits[v & 63] : '=';
    }
    return text;
}

// Writes `data` in chunks; the first carries `keys`, the later ones `laterKeys` (each then
// followed by the m= key that says whether more chunks follow).
void appendChunks(const std::string& keys, const std::string& laterKeys, const std::string& data,
                  std::string& out) {
    size_t pos = 0;
    do {
        const size_t n = std::min(kChunk, data.size() - pos);
        const bool more = pos + n < data.size();
        out += "\x1b_G";
        out += pos == 0 ? keys : laterKeys;
        out += more ? "m=1;" : "m=0;";
        out.append(data, pos, n);
        out += "\x1b\\";
        pos += n;
    } while (pos < data.size());
}

}  // namespace

void appendKittyImage(std::span<const uint8_t> pixels, const ScreenColours& colours,
                      const PictureScale& scale, int offsetX, int offsetY, std::string& out) {
    std::vector<uint8_t> rgb;
    appendRgb(pixels, colours, scale, {0, 0, scale.width, scale.height}, rgb);
    const std::string keys = "a=T,i=" + std::to_string(kKittyImageId) +
                             ",f=24,o=z,q=2,C=1,s=" + std::to_string(scale.width) +
                             ",v=" + std::to_string(scale.height) +
                             ",X=" + std::to_string(offsetX) + ",Y=" + std::to_string(offsetY) +
                             ",";
    appendChunks(keys, "q=2,", compressedBase64(rgb), out);
}

void appendKittyEdit(std::span<const uint8_t> pixels, const ScreenColours& colours,
                     const PictureScale& scale, const PixelRect& rect, std::string& out) {
    std::vector<uint8_t> rgb;
    appendRgb(pixels, colours, scale, rect, rgb);
    // Every chunk of an edit repeats its keys: in kitty 0.26 an edit whose later chunks carry
    // only m= breaks the picture.
    const std::string keys = "a=f,r=1,X=1,i=" + std::to_string(kKittyImageId) +
                             ",f=24,o=z,q=2,x=" + std::to_string(rect.x) +
                             ",y=" + std::to_string(rect.y) + ",s=" + std::to_string(rect.width) +
                             ",v=" + std::to_string(rect.height) + ",";
    appendChunks(keys, keys, compressedBase64(rgb), out);
}

}  // namespace pc
