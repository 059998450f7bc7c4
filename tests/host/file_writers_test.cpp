// The PNG and GIF writers against libpng's and giflib's encoders: the same picture gives the same
// bytes, over pictures that reach the corners of both formats (one pixel, noise that fills the
// LZW table again and again, long runs, a row longer than a sub-block, a frame's own table).
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "files/gif_writer.h"
#include "files/png_writer.h"

namespace {

// Encodes the same indexed pictures twice, once with the pc writers and once with libpng or
// giflib, and compares the files byte by byte. The pictures and colour tables come from fixed
// formulas and a fixed seed, so a failure repeats on the next run. Both sides must be given the
// same settings in the same order: size, aspect, delays, transparency and choice of table are
// written out in the test and again in its reference function, and a change to one needs the same
// change in the other.
struct Picture {
    std::string name;
    uint16_t width, height;
    std::vector<uint8_t> pixels;
};

// The two noise pictures draw from one generator, so they depend on their order in the list:
// moving or adding a noise picture changes the ones after it. Pixels are stored row by row without
// padding, one byte each.
std::vector<Picture> pictures() {
    std::mt19937 random(2027);
    const auto make = [&](std::string name, uint16_t w, uint16_t h, auto pixel) {
        Picture p{std::move(name), w, h, {}};
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                p.pixels.push_back(static_cast<uint8_t>(pixel(x, y)));
        }
        return p;
    };
    return {
        make("one pixel", 1, 1, [](int, int) { return 200; }),
        make("one colour", 320, 200, [](int, int) { return 0; }),
        make("noise", 320, 200, [&](int, int) { return random() & 0xFF; }),
        make("four colours of noise", 319, 201, [&](int, int) { return random() & 3; }),
        make("stripes", 320, 200, [](int x, int y) { return (x / 7 + y) % 256; }),
        make("a long thin row", 4000, 1, [](int x, int) { return x % 251; }),
        make("a tall thin column", 1, 600, [](int, int y) { return y / 3; }),
    };
}

// Makes 256 RGB triples, each byte wrapping at 256. With seed 7, entry 1 takes bytes 3, 4 and 5,
// which are 21 + 1, 28 + 1 and 35 + 1: (22, 29, 36). Different seeds give different tables, so
// using the wrong one shows in the bytes.
std::vector<uint8_t> colors(unsigned seed) {
    std::vector<uint8_t> c(768);
    for (size_t i = 0; i < c.size(); ++i)
        c[i] = static_cast<uint8_t>(i * seed + i / 3);
    return c;
}

// The reference PNG. Neither a filter nor a compression level is set, so the bytes follow libpng's
// defaults.
std::vector<uint8_t> libpngBytes(const Picture& p, const std::vector<uint8_t>& rgb) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp s, png_bytep data, size_t n) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(s));
            bytes->insert(bytes->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, p.width, p.height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> table(256);
    for (size_t i = 0; i < 256; ++i)
        table[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
    png_set_PLTE(png, info, table.data(), 256);
    // With an unknown unit this states only a ratio: 6 pixels across take the room of 5 down, so
    // 320 x 200 is shown as 320 x 240, which is 4:3. It has to be set before png_write_info, which
    // writes the chunks that precede the image data.
    png_set_pHYs(png, info, 6, 5, PNG_RESOLUTION_UNKNOWN);
    png_write_info(png, info);
    for (int y = 0; y < p.height; ++y)
        png_write_row(png, p.pixels.data() + y * p.width);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

TEST(FileWriters, PngHasLibpngsBytes) {
    const std::vector<uint8_t> rgb = colors(7);
    for (const Picture& p : pictures()) {
        const std::vector<uint8_t> ours = pc::encodePng({p.width, p.height, p.pixels, rgb, 6, 5});
        EXPECT_FALSE(ours.empty()) << p.name;
        EXPECT_EQ(ours, libpngBytes(p, rgb)) << p.name;
    }
}

// An empty result is the refusal. In the last case 5 x 2 matches the 10 pixels, so only the colour
// table can be the reason: 766 bytes are 255 entries and one byte over.
TEST(FileWriters, PngRefusesAPictureThatDoesNotHoldTogether) {
    const std::vector<uint8_t> rgb = colors(1);
    const std::vector<uint8_t> pixels(10);
    EXPECT_TRUE(pc::encodePng({3, 3, pixels, rgb}).empty());  // 9 pixels, 10 given
    EXPECT_TRUE(pc::encodePng({0, 0, {}, rgb}).empty());      // nothing to show
    EXPECT_TRUE(pc::encodePng({5, 2, pixels, std::span(rgb).first(766)}).empty());  // 255.3
}

// A whole file from giflib: header, loop, then for each picture a control block and the image
// (every second one with its own table, every third with a transparent index), and the trailer.
std::vector<uint8_t> giflibBytes(const std::vector<Picture>& all, const std::vector<uint8_t>& rgb,
                                 const std::vector<uint8_t>& own) {
    std::vector<uint8_t> out;
    int error = 0;
    // giflib hands each piece of output to this callback, which must return the number of bytes it
    // took; a smaller number counts as a write error.
    GifFileType* gif = EGifOpen(
        &out,
        [](GifFileType* g, const GifByteType* data, int n) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(g->UserData);
            bytes->insert(bytes->end(), data, data + n);
            return n;
        },
        &error);
    // GifMakeMapObject copies the entries, so the local vector may go away, but the caller has to
    // free the map.
    const auto map = [](const std::vector<uint8_t>& c) {
        std::vector<GifColorType> t(256);
        for (size_t i = 0; i < 256; ++i)
            t[i] = {c[3 * i], c[3 * i + 1], c[3 * i + 2]};
        return GifMakeMapObject(256, t.data());
    };
    ColorMapObject* global = map(rgb);
    ColorMapObject* local = map(own);
    // The version and the aspect byte go out with the screen descriptor, so both are set before
    // it. GIF reads the byte as (38 + 15) / 64 = 0.83, close to the 5:6 pixel of the PNG test.
    EGifSetGifVersion(gif, true);
    gif->AspectByte = 38;
    // The screen holds all the pictures at their offsets: the long row ends at 5 + 4000 = 4005 and
    // the tall column at 12 + 600 = 612.
    EGifPutScreenDesc(gif, 4100, 620, 8, 0, global);
    static const GifByteType kLoop[3] = {1, 0, 0};
    EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
    EGifPutExtensionBlock(gif, 3, kLoop);
    EGifPutExtensionTrailer(gif);
    for (size_t i = 0; i < all.size(); ++i) {
        const Picture& p = all[i];
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        // From the second picture on the delay needs both of its bytes: 3 + 300 = 303 is more than
        // 255.
        control.DelayTime = static_cast<int>(3 + i * 300);
        // Pictures 0, 3 and 6 get the indices 0, 120 and 240; the first shows that index 0 is told
        // apart from no transparency.
        control.TransparentColor = i % 3 == 0 ? static_cast<int>(i * 40) : NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE,
                         static_cast<int>(EGifGCBToExtension(&control, extension)), extension);
        // giflib keeps a copy of the last picture's own table in gif->Image. It is freed and
        // cleared here so that neither its colours nor its memory carry over to a picture that
        // uses the global table.
        if (i % 2 == 0 && gif->Image.ColorMap != nullptr) {
            GifFreeMapObject(gif->Image.ColorMap);
            gif->Image.ColorMap = nullptr;
        }
        EGifPutImageDesc(gif, static_cast<int>(i), static_cast<int>(2 * i), p.width, p.height,
                         false, i % 2 == 1 ? local : nullptr);
        // EGifPutLine takes a pointer to mutable pixels, so each row is copied out of the const
        // picture first.
        std::vector<GifPixelType> row(p.width);
        for (int y = 0; y < p.height; ++y) {
            std::copy_n(p.pixels.begin() + y * p.width, p.width, row.begin());
            EGifPutLine(gif, row.data(), p.width);
        }
    }
    // Closing writes the trailer, so `out` is complete only after this call.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(global);
    GifFreeMapObject(local);
    return out;
}

TEST(FileWriters, GifHasGiflibsBytes) {
    const std::vector<Picture> all = pictures();
    const std::vector<uint8_t> rgb = colors(5);
    const std::vector<uint8_t> own = colors(11);
    std::vector<uint8_t> ours;
    pc::putGifHeader(ours, 4100, 620, pc::GifColors(rgb.data(), 768), 38);
    pc::putGifLoopForever(ours);
    for (size_t i = 0; i < all.size(); ++i) {
        const Picture& p = all[i];
        pc::putGifFrameControl(ours, static_cast<uint16_t>(3 + i * 300),
                               i % 3 == 0 ? static_cast<int>(i * 40) : pc::kGifNoTransparency);
        pc::putGifImage(ours, {static_cast<uint16_t>(i), static_cast<uint16_t>(2 * i), p.width,
                               p.height, i % 2 == 1 ? own.data() : nullptr, p.pixels});
    }
    pc::putGifTrailer(ours);
    const std::vector<uint8_t> theirs = giflibBytes(all, rgb, own);
    // Comparing the sizes first reports a difference in length as two numbers.
    ASSERT_EQ(ours.size(), theirs.size());
    EXPECT_EQ(ours, theirs);
}

}  // namespace
