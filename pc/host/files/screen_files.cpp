#include "files/screen_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string_view>

#include <pc.h>

#include "files/exit_status.h"
#include "files/png_writer.h"
#include "settings/report.h"

namespace pc {
namespace {

constexpr int kMostLinks = 40;  // as the kernel follows them

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows symbolic links from `path` to the name they end at, which need not exist yet (a
// dangling link names the file to make): 0, or the errno that stops the walk (ELOOP for a loop).
int followLinks(std::string& path) {
    for (int links = 0;; ++links) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode)) return 0;
        if (links == kMostLinks) return ELOOP;
        std::string dest(4096, '\0');
        const ssize_t n = readlink(path.c_str(), dest.data(), dest.size());
        if (n < 0) return errno;
        if (static_cast<size_t>(n) == dest.size()) return ENAMETOOLONG;
        dest.resize(static_cast<size_t>(n));
        path = dest.starts_with('/') ? dest : folderOf(path) + "/" + dest;
    }
}

// Eight letters from the system's random source, for a name nobody can guess or take first.
std::string randomLetters() {
    unsigned char bytes[8] = {};
    if (getentropy(bytes, sizeof bytes) != 0) {
        const auto seed = static_cast<uint64_t>(getpid()) * 0x9E3779B97F4A7C15u ^
                          static_cast<uint64_t>(time(nullptr));
        std::memcpy(bytes, &seed, sizeof bytes);
    }
    std::string letters;
    for (const unsigned char b : bytes)
        letters += "abcdefghijklmnopqrstuvwxyz012345"[b % 32];
    return letters;
}

mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// A new file in the target's folder, to be put in place by commitScreenFile: unnamed where the
// file system allows (nothing is left behind whatever ends the program), else a short unique
// name. It takes the mode, owner and group of `old` when it replaces one; -1 with errno set
// when it cannot be made or cannot keep them.
int openNewFile(ScreenFileTarget& t, const struct stat* old) {
    const std::string folder = folderOf(t.target);
    t.temporary = folder + "/.vgafx-" + randomLetters();
    int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
        t.unnamedFd = "/proc/self/fd/" + std::to_string(fd);
        if (access(t.unnamedFd.c_str(), F_OK) != 0) {  // no /proc to link it by
            close(fd);
            fd = -1;
            t.unnamedFd.clear();
            errno = EOPNOTSUPP;
        }
    }
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        t.temporary = folder + "/.vgafx-XXXXXX";
        fd = mkostemp(t.temporary.data(), O_CLOEXEC);
        if (fd >= 0 && fchmod(fd, 0666 & ~currentUmask()) != 0) {
            // Only the mode is off; the file is still written.
        }
    }
    if (fd < 0) {
        t.temporary.clear();
        return -1;
    }
    if (old != nullptr &&
        (fchown(fd, old->st_uid, old->st_gid) != 0 || fchmod(fd, old->st_mode & 07777) != 0)) {
        const int error = errno;
        close(fd);
        abandonScreenFile(t);
        t.temporary.clear();
        t.unnamedFd.clear();
        errno = error;
        return -1;
    }
    return fd;
}

// A device, FIFO or socket has no file to replace, so it is opened in place. A FIFO without a
// reader fails at once instead of blocking for ever.
ScreenFileTarget openInPlace(const std::string& path) {
    ScreenFileTarget t;
    t.fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (t.fd < 0) {
        t.problem = errno == ENXIO ? "no process reads this named pipe" : writeErrorText(errno);
        return t;
    }
    fcntl(t.fd, F_SETFL, fcntl(t.fd, F_GETFL) & ~O_NONBLOCK);
    return t;
}

// A regular file, or a name not yet taken, after the links: see ScreenFileTarget.
ScreenFileTarget openRegular(std::string target) {
    ScreenFileTarget t;
    struct stat st {};
    if (lstat(target.c_str(), &st) != 0) {  // a new file
        t.target = target;
        t.fd = openNewFile(t, nullptr);
        if (t.fd < 0) {
            t.problem = writeErrorText(errno);
            t.target.clear();
        }
        t.ownFile = t.fd >= 0;
        return t;
    }
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        t.problem = errno == EACCES ? "the file is write-protected" : writeErrorText(errno);
        return t;
    }
    if (st.st_nlink == 1) {
        t.target = target;
        t.fd = openNewFile(t, &st);
        if (t.fd >= 0) {
            t.ownFile = true;
            return t;
        }
        t.target.clear();
    }
    t.fd = open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (t.fd < 0) t.problem = writeErrorText(errno);
    t.ownFile = t.fd >= 0;
    return t;
}

using Fill = std::function<bool(std::FILE*)>;

bool fail(const char* setting, const std::string& path, const std::string& why) {
    reportCannotWrite(setting, path, why, "the screen is not saved");
    if (std::string_view(setting).starts_with("VGAFX_")) noteScreenFileFailed();
    return false;
}

// Runs `fill` on the open file and flushes it (to the disk too, for a new file, so that the final
// name never holds a partial file); then puts a new file in place and closes. 0 or an errno.
int fillCommitAndClose(std::FILE* file, const ScreenFileTarget& t, const Fill& fill) {
    int error = 0;
    if (!fill(file)) error = errno != 0 ? errno : EIO;
    if (error == 0 && std::fflush(file) != 0) error = errno;
    if (error == 0 && !t.target.empty() && fsync(fileno(file)) != 0) error = errno;
    if (error == 0) error = commitScreenFile(t);
    if (std::fclose(file) != 0 && error == 0) error = errno;
    return error;
}

bool writeScreenFile(const char* setting, const std::string& path, const Fill& fill) {
    const ScreenFileTarget t = openScreenFile(path);
    if (t.fd < 0) return fail(setting, path, t.problem);
    std::FILE* file = fdopen(t.fd, "wb");
    if (file == nullptr) {
        const int error = errno;
        close(t.fd);
        abandonScreenFile(t);
        return fail(setting, path, writeErrorText(error));
    }
    errno = 0;
    if (const int error = fillCommitAndClose(file, t, fill); error != 0) {
        abandonScreenFile(t);
        return fail(setting, path, writeErrorText(error));
    }
    return true;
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

ScreenFileTarget openScreenFile(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return {-1, false, {}, {}, {}, "it is a folder"};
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
            ScreenFileTarget t;
            t.fd = fcntl(own, F_DUPFD_CLOEXEC, 0);
            if (t.fd < 0) t.problem = writeErrorText(errno);
            return t;
        }
        if (!S_ISREG(st.st_mode)) return openInPlace(path);
    }
    std::string target = path;
    if (const int error = followLinks(target); error != 0) {
        return {-1, false,
                {}, {},
                {}, error == ELOOP ? "it is a loop of symbolic links" : writeErrorText(error)};
    }
    return openRegular(target);
}

int commitScreenFile(const ScreenFileTarget& t) {
    if (t.target.empty()) return 0;
    if (!t.unnamedFd.empty() && linkat(AT_FDCWD, t.unnamedFd.c_str(), AT_FDCWD, t.temporary.c_str(),
                                       AT_SYMLINK_FOLLOW) != 0) {
        return errno;
    }
    if (rename(t.temporary.c_str(), t.target.c_str()) != 0) {
        const int error = errno;
        unlink(t.temporary.c_str());
        return error;
    }
    return 0;
}

void abandonScreenFile(const ScreenFileTarget& t) {
    if (!t.temporary.empty() && t.unnamedFd.empty()) unlink(t.temporary.c_str());
}

namespace {

bool fillPng(std::FILE* file, const Frame& frame) {
    const RgbBytes colors = toRgbBytes(frame.palette);
    // A VGA monitor shows mode 13h pixels 1.2 times as tall as wide: 6 pixels across for every
    // 5 down cover the same length.
    const std::vector<uint8_t> bytes =
        encodePng({kScreenWidth, kScreenHeight, frame.pixels, colors, 6, 5});
    if (bytes.empty()) return false;
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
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

bool writePaletteDump(const std::string& path, const Palette& palette) {
    std::array<uint8_t, 256 * 3> bytes{};
    for (size_t i = 0; i < palette.size(); ++i) {
        bytes[3 * i] = palette[i].r;
        bytes[3 * i + 1] = palette[i].g;
        bytes[3 * i + 2] = palette[i].b;
    }
    return writeScreenFile("VGAFX_PALETTE_DUMP", path, [&](std::FILE* file) {
        return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    });
}

}  // namespace pc
