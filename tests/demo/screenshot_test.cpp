// VGAFX_SCREENSHOT, read back with libpng: an 8-bit indexed 320 x 200 image whose indices are the
// framebuffer's bytes and whose palette is the mode's default palette widened to 8 bits.
#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "models/screen.h"
#include "palette.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;

struct PngImage {
    bool read = false;
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    std::vector<png_color> palette;
    bool hasPhys = false;
    png_uint_32 physX = 0, physY = 0;
    int physUnit = -1;
    std::vector<uint8_t> pixels;  // rows as stored, without transformations
};

// Reads the file with the classic libpng interface so that the stored format can be inspected.
// libpng reports errors by longjmp: everything it could skip is allocated before setjmp.
PngImage readPng(const std::string& path) {
    PngImage image;
    std::vector<png_bytep> rows;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return image;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    image.pixels.resize(320 * 200);
    rows.resize(200);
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
    if (image.width == 320 && image.height == 200 && image.bitDepth == 8 &&
        png_get_rowbytes(png, info) == 320) {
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

TEST(Screenshot, IsAnIndexedImageOfTheFramebufferInTheDefaultPalette) {
    const fs::path dir = run::freshFolder(TEST_OUTPUT_DIR, "screenshot");
    const fs::path shot = dir / "screen.png";
    const fs::path dump = dir / "screen.bin";
    const run::Result r = run::runProgram(PIXSHOW_PATH,
                                          {{"VGAFX_DISPLAY", "none"},
                                           {"VGAFX_KEY_AFTER", "300"},
                                           {"VGAFX_SCREENSHOT", shot.string()},
                                           {"VGAFX_DUMP", dump.string()}},
                                          dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");

    const PngImage image = readPng(shot.string());
    ASSERT_TRUE(image.read) << "cannot read " << shot << " as a 320 x 200, 8-bit PNG";
    EXPECT_EQ(image.width, 320u);
    EXPECT_EQ(image.height, 200u);
    EXPECT_EQ(image.bitDepth, 8);
    EXPECT_EQ(image.colorType, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(image.interlace, PNG_INTERLACE_NONE);

    ASSERT_EQ(image.palette.size(), 256u);
    const pc::Palette& dac = pc::defaultPalette();
    const auto widen = [](uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); };
    for (size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(image.palette[i].red, widen(dac[i].r)) << "entry " << i;
        EXPECT_EQ(image.palette[i].green, widen(dac[i].g)) << "entry " << i;
        EXPECT_EQ(image.palette[i].blue, widen(dac[i].b)) << "entry " << i;
    }
    EXPECT_EQ(image.palette[15].red, 255);
    EXPECT_EQ(image.palette[1].blue, 170);

    // Mode 13h pixels are 1.2 times as tall as wide on a VGA monitor: 6 across for 5 down.
    ASSERT_TRUE(image.hasPhys);
    EXPECT_EQ(image.physX, 6u);
    EXPECT_EQ(image.physY, 5u);
    EXPECT_EQ(image.physUnit, PNG_RESOLUTION_UNKNOWN);

    const std::vector<uint8_t> bytes = run::readBytes(dump);
    ASSERT_EQ(bytes.size(), 64000u);
    EXPECT_TRUE(image.pixels == bytes) << model::differences(image.pixels, bytes);
    // After 300 passes the screen is far from blank, so equal indices mean something.
    size_t painted = 0;
    for (const uint8_t b : bytes)
        painted += b != 0;
    EXPECT_GT(painted, 10000u);

    if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
