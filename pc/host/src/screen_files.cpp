#include "screen_files.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <functional>

#include <pc.h>

#include "settings.h"

namespace pc {
namespace {

// Writes through `fill` into path + ".tmp-<pid>", then renames it to path. Any failure removes
// the temporary file and is reported with the setting's name.
bool writeAtomically(const char* setting, const std::string& path,
                     const std::function<bool(std::FILE*)>& fill) {
    const std::string temporary = path + ".tmp-" + std::to_string(getpid());
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        reportProblem(std::string("cannot write ") + setting + "=\"" + path + "\": " + std::strerror(errno));
        return false;
    }
    bool ok = fill(file);
    int savedErrno = ok ? 0 : errno;
    if (std::fflush(file) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        std::remove(temporary.c_str());
        reportProblem(std::string("cannot write ") + setting + "=\"" + path +
                      "\": " + (savedErrno != 0 ? std::strerror(savedErrno) : "write failed"));
    }
    return ok;
}

bool fillPng(std::FILE* file, const Frame& frame) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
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
    png_init_io(png, file);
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
    return writeAtomically(what, path, [&](std::FILE* file) { return fillPng(file, frame); });
}

bool writeDump(const std::string& path, std::span<const uint8_t> pixels) {
    return writeAtomically("VGAFX_DUMP", path, [&](std::FILE* file) {
        return std::fwrite(pixels.data(), 1, pixels.size(), file) == pixels.size();
    });
}

}  // namespace pc
