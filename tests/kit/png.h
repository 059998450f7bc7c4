// Reading a PNG back as it is stored, to see its format as well as its pixels.
#pragma once

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace kit {

struct PngImage {
    bool read = false;  // a 320 x 200, 8-bit image whose rows were read
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    std::vector<png_color> palette;
    bool hasPhys = false;
    png_uint_32 physX = 0, physY = 0;
    int physUnit = -1;
    std::vector<uint8_t> pixels;  // rows as stored, without transformations
};

// The header and palette of any PNG; the rows only of a 320 x 200 one with 8 bits a pixel.
PngImage readPng(const std::filesystem::path& path);

}  // namespace kit
