// VGAFX_SCREENSHOT, read back with libpng: an 8-bit indexed 320 x 200 image whose indices are the
// framebuffer's bytes and whose palette is the mode's default palette widened to 8 bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/files.h"
#include "kit/png.h"
#include "kit/run.h"
#include "kit/temp_folder.h"
#include "machine/palette.h"
#include "models/screen.h"

namespace {

namespace fs = std::filesystem;

TEST(Screenshot, IsAnIndexedImageOfTheFramebufferInTheDefaultPalette) {
    const kit::TempFolder dir("screenshot");
    const fs::path shot = dir / "screen.png";
    const fs::path dump = dir / "screen.bin";
    kit::Options options;
    options.env = {{"VGAFX_DISPLAY", "none"},
                   {"VGAFX_KEY_AFTER", "300"},
                   {"VGAFX_SCREENSHOT", shot.string()},
                   {"VGAFX_DUMP", dump.string()}};
    const kit::Result r = kit::run(PIXSHOW_PATH, options);
    EXPECT_EQ(r.status(), 0);
    EXPECT_EQ(r.err, "");

    const kit::PngImage image = kit::readPng(shot.string());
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

    const std::vector<uint8_t> bytes = kit::readBytes(dump);
    ASSERT_EQ(bytes.size(), 64000u);
    EXPECT_TRUE(image.pixels == bytes) << model::differences(image.pixels, bytes);
    // After 300 passes the screen is far from blank, so equal indices mean something.
    size_t painted = 0;
    for (const uint8_t b : bytes)
        painted += b != 0;
    EXPECT_GT(painted, 10000u);
}

}  // namespace
