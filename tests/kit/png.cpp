/*
 * Reads a PNG's header, palette and physical size through libpng, and its rows when they fit the
 * fixed 320 x 200 buffer. Callers look at `read` first: it is set after the last row and the end
 * of the file have been read, and stays false when the file cannot be opened, has another format
 * or fails to decode.
 */
#include "kit/png.h"

#include <csetjmp>
#include <cstdio>

namespace kit {

// Reads the file with the classic libpng interface so that the stored format can be inspected.
// libpng reports errors by longjmp: everything it could skip is allocated before setjmp.
PngImage readPng(const std::filesystem::path& path) {
    PngImage image;
    std::vector<png_bytep> rows;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return image;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    image.pixels.resize(320 * 200);
    rows.resize(200);
    // libpng jumps back here on an error and setjmp then returns nonzero, so this branch cleans up
    // for failed creation and for later errors alike.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        image.read = false;
        return image;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_get_IHDR(png, info, &image.width, &image.height, &image.bitDepth, &image.colorType,
                 &image.interlace, nullptr, nullptr);
    png_colorp colors = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colors, &count) != 0) image.palette.assign(colors, colors + count);
    image.hasPhys = png_get_pHYs(png, info, &image.physX, &image.physY, &image.physUnit) != 0;
    // The row length is checked as well, since libpng writes that many bytes through each row
    // pointer.
    if (image.width == 320 && image.height == 200 && image.bitDepth == 8 &&
        png_get_rowbytes(png, info) == 320) {
        // The row pointers lead straight into `pixels`, so no copy is needed afterwards.
        for (size_t y = 0; y < 200; ++y)
            rows[y] = image.pixels.data() + y * 320;
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        image.read = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return image;
}

}  // namespace kit
