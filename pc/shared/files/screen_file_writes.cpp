// The screenshot as an 8-bit indexed PNG and the dump as the raw 64000 bytes, each written whole
// where openScreenFile says, or not at all.
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <string_view>
#include <vector>

#include <pc.h>

#include "files/screen_files.h"
#include "platform.h"
#include "settings/report.h"

namespace pc {
namespace {

bool fail(const char* setting, const std::string& path, const std::string& why) {
    reportCannotWrite(setting, path, why, "the screen is not saved");
    if (std::string_view(setting).starts_with("VGAFX_")) noteScreenFileFailed();
    return false;
}

// Writes `bytes` (to the disk too, for a new file, so that the final name never holds a partial
// file), puts a new file in place and closes it. The result says whether the file was written.
bool writeScreenFile(const char* setting, const std::string& path, std::span<const uint8_t> bytes) {
    ScreenFileTarget t = openScreenFile(path);
    if (t.fd < 0) return fail(setting, path, t.problem);
    int error = writeScreenFileBytes(t, bytes.data(), bytes.size(), -1);
    if (error == 0) error = syncScreenFile(t);
    if (error == 0) error = commitScreenFile(t);
    closeScreenFile(t);
    if (error == 0) return true;
    abandonScreenFile(t);
    return fail(setting, path, writeErrorText(error));
}

}  // namespace

void reportCannotWrite(const std::string& what, const std::string& path, const std::string& why,
                       const std::string& outcome) {
    const bool setting = what.starts_with("VGAFX_");
    reportProblem("cannot write " + what + (setting ? "=" : " ") + quotedValue(path) + ": " + why +
                  "; " + outcome);
}

std::string writeErrorText(int error) {
    switch (error) {
        case EPIPE:
            return "Broken pipe (nothing reads it any more)";
        case EFBIG:
            return "File too large (past the file-size limit, ulimit -f)";
        default:
            return std::strerror(error);
    }
}

namespace {

// libpng reports errors through these; the failure is reported once, by the caller.
[[noreturn]] void pngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void pngWarning(png_structp, png_const_charp) {}

void appendToBuffer(png_structp png, png_bytep bytes, png_size_t size) {
    auto* buffer = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    buffer->insert(buffer->end(), bytes, bytes + size);
}
void flushNothing(png_structp) {}

// The frame as a PNG in `buffer`; false when libpng fails (it runs out of memory).
bool encodePng(std::vector<uint8_t>& buffer, const Frame& frame) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports errors by longjmp; nothing with a destructor lives in this frame past here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &buffer, appendToBuffer, flushNothing);
    png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colors[256];
    for (int i = 0; i < 256; ++i) {
        const Rgb888 c = toRgb888(frame.palette[i]);
        colors[i] = {c.r, c.g, c.b};
    }
    png_set_PLTE(png, info, colors, 256);
    // A VGA monitor shows mode 13h pixels 1.2 times as tall as wide: 6 pixels across for every
    // 5 down cover the same length.
    png_set_pHYs(png, info, 6, 5, PNG_RESOLUTION_UNKNOWN);
    png_write_info(png, info);
    for (uint16_t y = 0; y < kScreenHeight; ++y) {
        png_write_row(png, frame.pixels.data() + y * kScreenWidth);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writeScreenshot(const std::string& path, const Frame& frame, const char* what) {
    std::vector<uint8_t> png;
    if (!encodePng(png, frame)) return fail(what, path, std::strerror(ENOMEM));
    return writeScreenFile(what, path, png);
}

bool writeDump(const std::string& path, std::span<const uint8_t> pixels) {
    return writeScreenFile("VGAFX_DUMP", path, pixels);
}

}  // namespace pc
