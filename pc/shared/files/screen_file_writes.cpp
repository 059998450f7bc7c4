// The screenshot as an 8-bit indexed PNG and the dump as the raw 64000 bytes, each written whole
// where openScreenFile says, or not at all.
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include <pc.h>

#include "files/png_writer.h"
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

bool writeScreenshot(const std::string& path, const Frame& frame, const char* what) {
    const RgbBytes colors = toRgbBytes(frame.palette);
    // A VGA monitor shows mode 13h pixels 1.2 times as tall as wide: 6 pixels across for every
    // 5 down cover the same length.
    const std::vector<uint8_t> png =
        encodePng({kScreenWidth, kScreenHeight, frame.pixels, colors, 6, 5});
    if (png.empty()) return fail(what, path, std::strerror(ENOMEM));
    return writeScreenFile(what, path, png);
}

bool writeDump(const std::string& path, std::span<const uint8_t> pixels) {
    return writeScreenFile("VGAFX_DUMP", path, pixels);
}

bool writePaletteDump(const std::string& path, const Palette& palette) {
    std::array<uint8_t, 256 * 3> bytes{};
    for (size_t i = 0; i < palette.size(); ++i) {
        bytes[3 * i] = palette[i].r;
        bytes[3 * i + 1] = palette[i].g;
        bytes[3 * i + 2] = palette[i].b;
    }
    return writeScreenFile("VGAFX_PALETTE_DUMP", path, bytes);
}

}  // namespace pc
