#include "screen_files.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include <pc.h>

#include "settings.h"

namespace pc {
namespace {

using Fill = std::function<bool(std::FILE*)>;

bool fail(const char* setting, const std::string& path, const std::string& why) {
    reportProblem(std::string("cannot write ") + setting + "=" + quotedValue(path) + ": " + why +
                  "; the screen is not saved");
    return false;
}

// Runs `fill` on the open file, then flushes and closes it; false, with errno set, on any failure.
bool fillAndClose(std::FILE* file, const Fill& fill, bool sync) {
    bool ok = fill(file);
    int savedErrno = ok ? 0 : errno;
    if (ok && std::fflush(file) != 0) {
        ok = false;
        savedErrno = errno;
    }
    // Flushed to the disk before the rename, so that the final name never holds a partial file.
    if (ok && sync && fsync(fileno(file)) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    errno = savedErrno;
    return ok;
}

std::string reason(int error) {
    return error != 0 ? std::strerror(error) : "write failed";
}

// Writes through `fill` into the open descriptor fd, which it takes over.
bool writeToDescriptor(const char* setting, const std::string& path, int fd, const Fill& fill) {
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        const int error = errno;
        close(fd);
        return fail(setting, path, std::strerror(error));
    }
    if (!fillAndClose(file, fill, false)) return fail(setting, path, reason(errno));
    return true;
}

// A device, FIFO or socket (/dev/full, a terminal, a named pipe) has no file to replace, so it is
// written in place. A FIFO without a reader fails at once instead of blocking for ever.
bool writeInPlace(const char* setting, const std::string& path, const Fill& fill) {
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENXIO) return fail(setting, path, "no process reads this named pipe");
    if (fd < 0) return fail(setting, path, std::strerror(errno));
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return writeToDescriptor(setting, path, fd, fill);
}

// Writes through `fill` into <target>.tmp-<pid> beside the target, then renames it to the target.
// Any failure removes the temporary file and is reported with the setting's name.
bool writeReplacing(const char* setting, const std::string& path, const std::string& target,
                    const Fill& fill) {
    const std::string temporary = target + ".tmp-" + std::to_string(getpid());
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {  // left behind by an earlier process with the same id
        unlink(temporary.c_str());
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    }
    if (fd < 0) return fail(setting, path, std::strerror(errno));
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        const int error = errno;
        close(fd);
        unlink(temporary.c_str());
        return fail(setting, path, std::strerror(error));
    }
    bool ok = fillAndClose(file, fill, true);
    if (ok && std::rename(temporary.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) {
        const int error = errno;
        unlink(temporary.c_str());
        return fail(setting, path, reason(error));
    }
    return true;
}

// Chooses how to write `path`: a folder is refused; a device, FIFO or socket is written in place;
// anything else (a regular file, a name not yet taken) is replaced through a temporary file, and
// for a symbolic link that is the file it points to, so that the link stays.
bool writeScreenFile(const char* setting, const std::string& path, const Fill& fill) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return fail(setting, path, "it is a folder");
        // The program's own standard output or error (/dev/stdout, /proc/self/fd/2) is written
        // through the descriptor it already has, after what is already buffered, so that the
        // output stays in order and a file behind it is neither replaced nor overwritten.
        for (const int own : {STDOUT_FILENO, STDERR_FILENO}) {
            struct stat ownStat {};
            if (fstat(own, &ownStat) != 0 || ownStat.st_dev != st.st_dev ||
                ownStat.st_ino != st.st_ino) {
                continue;
            }
            std::fflush(own == STDOUT_FILENO ? stdout : stderr);
            const int fd = fcntl(own, F_DUPFD_CLOEXEC, 0);
            if (fd < 0) return fail(setting, path, std::strerror(errno));
            return writeToDescriptor(setting, path, fd, fill);
        }
        if (!S_ISREG(st.st_mode)) return writeInPlace(setting, path, fill);
        struct stat link {};
        if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            if (char* real = realpath(path.c_str(), nullptr)) {
                const std::string target = real;
                std::free(real);
                return writeReplacing(setting, path, target, fill);
            }
        }
    }
    return writeReplacing(setting, path, path, fill);
}

// libpng reports errors through these; the failure is reported once, by the caller.
[[noreturn]] void pngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void pngWarning(png_structp, png_const_charp) {}

bool fillPng(std::FILE* file, const Frame& frame) {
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

bool writeScreenshot(const std::string& path, const Frame& frame) {
    return writeScreenFile("VGAFX_SCREENSHOT", path,
                           [&](std::FILE* file) { return fillPng(file, frame); });
}

bool writeDump(const std::string& path, std::span<const uint8_t> pixels) {
    return writeScreenFile("VGAFX_DUMP", path, [&](std::FILE* file) {
        return std::fwrite(pixels.data(), 1, pixels.size(), file) == pixels.size();
    });
}

}  // namespace pc
