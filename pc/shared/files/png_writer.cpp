// An 8-bit indexed PNG made in memory with zlib alone.
#include "files/png_writer.h"

#include <zlib.h>

#include <array>

namespace pc {
namespace {

constexpr size_t kIdatBytes = 8192;  // the most data bytes of one IDAT chunk

void putBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// One chunk: length, type, data, and the CRC-32 of type and data.
void putChunk(std::vector<uint8_t>& out, const char (&type)[5], std::span<const uint8_t> data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    putBigEndian(out, static_cast<uint32_t>(crc));
}

// The smallest window of 2^8 ... 2^15 bytes that holds `size` bytes of data and the 262 bytes of
// look-ahead deflate keeps besides: a small picture needs no 32 KiB window to compress as well.
int windowBitsFor(size_t size) {
    int bits = 15;
    if (size <= 16384) {
        while (bits > 8 && size + 262 <= size_t{1} << (bits - 1))
            --bits;
    }
    return bits == 8 ? 9 : bits;  // zlib makes no 256-byte window
}

// The window a stream of `size` bytes needs when read, written into the zlib header (CMF and the
// check bits of FLG): for data of at most 16 KiB, the smallest power of two from 256 bytes on
// that holds it all.
void markWindowNeeded(std::vector<uint8_t>& stream, size_t size) {
    if (size > 16384 || stream.size() < 2 || (stream[0] & 0x0F) != 8) return;
    unsigned info = stream[0] >> 4;
    unsigned half = 1u << (info + 7);
    if (size > half) return;
    do {
        half >>= 1;
        --info;
    } while (info > 0 && size <= half);
    const unsigned cmf = info << 4 | 8;
    unsigned flg = stream[1] & 0xE0u;
    flg += 0x1F - ((cmf << 8) + flg) % 0x1F;
    stream[0] = static_cast<uint8_t>(cmf);
    stream[1] = static_cast<uint8_t>(flg);
}

// The rows, each behind its filter byte 0 (none), deflated as one zlib stream: empty on failure.
std::vector<uint8_t> deflateRows(const IndexedPicture& picture) {
    std::vector<uint8_t> rows;
    rows.reserve((size_t{picture.width} + 1) * picture.height);
    for (uint32_t y = 0; y < picture.height; ++y) {
        rows.push_back(0);
        const auto row = picture.pixels.subspan(size_t{y} * picture.width, picture.width);
        rows.insert(rows.end(), row.begin(), row.end());
    }
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBitsFor(rows.size()), 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    std::vector<uint8_t> packed(deflateBound(&z, static_cast<uLong>(rows.size())));
    z.next_in = rows.data();
    z.avail_in = static_cast<uInt>(rows.size());
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    const int result = deflate(&z, Z_FINISH);
    packed.resize(z.total_out);
    deflateEnd(&z);
    if (result != Z_STREAM_END) return {};
    markWindowNeeded(packed, rows.size());
    return packed;
}

}  // namespace

std::vector<uint8_t> encodePng(const IndexedPicture& picture) {
    const size_t entries = picture.colors.size() / 3;
    if (picture.width == 0 || picture.height == 0 || entries == 0 || entries > 256 ||
        picture.colors.size() % 3 != 0 ||
        picture.pixels.size() != size_t{picture.width} * picture.height) {
        return {};
    }
    const std::vector<uint8_t> packed = deflateRows(picture);
    if (packed.empty()) return {};

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    putBigEndian(header, picture.width);
    putBigEndian(header, picture.height);
    // Bit depth 8, colour type 3 (palette), deflate, adaptive filtering, not interlaced.
    header.insert(header.end(), {8, 3, 0, 0, 0});
    putChunk(out, "IHDR", header);
    putChunk(out, "PLTE", picture.colors);
    std::vector<uint8_t> shape;
    putBigEndian(shape, picture.pixelsAcross);
    putBigEndian(shape, picture.pixelsDown);
    shape.push_back(0);  // the unit is not known: the numbers give only the shape
    putChunk(out, "pHYs", shape);
    for (size_t at = 0; at < packed.size(); at += kIdatBytes) {
        putChunk(out, "IDAT",
                 std::span(packed).subspan(at, std::min(kIdatBytes, packed.size() - at)));
    }
    putChunk(out, "IEND", {});
    return out;
}

}  // namespace pc
