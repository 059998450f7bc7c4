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

#include "report.h"

namespace pc {
namespace {

// A device, FIFO or socket has no file to replace, so it is opened in place. A FIFO without a
// reader fails at once instead of blocking for ever.
ScreenFileTarget openInPlace(const std::string& path) {
    ScreenFileTarget t;
    t.fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (t.fd < 0) {
        t.problem = errno == ENXIO ? "no process reads this named pipe" : std::strerror(errno);
        return t;
    }
    fcntl(t.fd, F_SETFL, fcntl(t.fd, F_GETFL) & ~O_NONBLOCK);
    return t;
}

// Opens <target>.tmp-<pid> beside the target, to be renamed to the target when complete.
ScreenFileTarget openReplacing(const std::string& target) {
    ScreenFileTarget t;
    t.target = target;
    t.temporary = target + ".tmp-" + std::to_string(getpid());
    t.fd = open(t.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (t.fd < 0 && errno == EEXIST) {  // left behind by an earlier process with the same id
        unlink(t.temporary.c_str());
        t.fd = open(t.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    }
    if (t.fd < 0) {
        t.problem = std::strerror(errno);
        t.temporary.clear();
    }
    return t;
}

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

bool writeScreenFile(const char* setting, const std::string& path, const Fill& fill) {
    const ScreenFileTarget t = openScreenFile(path);
    if (t.fd < 0) return fail(setting, path, t.problem);
    std::FILE* file = fdopen(t.fd, "wb");
    if (file == nullptr) {
        const int error = errno;
        close(t.fd);
        abandonScreenFile(t);
        return fail(setting, path, std::strerror(error));
    }
    int error = 0;
    if (!fillAndClose(file, fill, !t.temporary.empty())) {
        error = errno != 0 ? errno : EIO;
    } else {
        error = commitScreenFile(t);
    }
    if (error != 0) {
        abandonScreenFile(t);
        return fail(setting, path, std::strerror(error));
    }
    return true;
}

}  // namespace

ScreenFileTarget openScreenFile(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return openReplacing(path);
    if (S_ISDIR(st.st_mode)) return {-1, {}, {}, "it is a folder"};
    // The program's own standard output or error (/dev/stdout, /proc/self/fd/2) is written
    // through the descriptor it already has, after what is already buffered, so that the output
    // stays in order and a file behind it is neither replaced nor overwritten.
    for (const int own : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat ownStat {};
        if (fstat(own, &ownStat) != 0 || ownStat.st_dev != st.st_dev ||
            ownStat.st_ino != st.st_ino) {
            continue;
        }
        std::fflush(own == STDOUT_FILENO ? stdout : stderr);
        ScreenFileTarget t;
        t.fd = fcntl(own, F_DUPFD_CLOEXEC, 0);
        if (t.fd < 0) t.problem = std::strerror(errno);
        return t;
    }
    if (!S_ISREG(st.st_mode)) return openInPlace(path);
    // A symbolic link to a file: the file it points to is replaced, and the link stays.
    struct stat link {};
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* real = realpath(path.c_str(), nullptr)) {
            const std::string target = real;
            std::free(real);
            return openReplacing(target);
        }
    }
    return openReplacing(path);
}

int commitScreenFile(const ScreenFileTarget& t) {
    if (t.temporary.empty()) return 0;
    return std::rename(t.temporary.c_str(), t.target.c_str()) == 0 ? 0 : errno;
}

void abandonScreenFile(const ScreenFileTarget& t) {
    if (!t.temporary.empty()) unlink(t.temporary.c_str());
}

namespace {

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

bool writeScreenshot(const std::string& path, const Frame& frame, const char* what) {
    return writeScreenFile(what, path, [&](std::FILE* file) { return fillPng(file, frame); });
}

bool writeDump(const std::string& path, std::span<const uint8_t> pixels) {
    return writeScreenFile("VGAFX_DUMP", path, [&](std::FILE* file) {
        return std::fwrite(pixels.data(), 1, pixels.size(), file) == pixels.size();
    });
}

}  // namespace pc
