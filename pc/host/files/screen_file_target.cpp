// Where the bytes of a screen file go on a POSIX system, and how a new file goes in place.
#include "files/screen_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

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

}  // namespace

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

int writeScreenFileBytes(const ScreenFileTarget& t, const uint8_t* bytes, size_t size,
                         int64_t offset) {
    while (size > 0) {
        const ssize_t n =
            offset >= 0 ? pwrite(t.fd, bytes, size, offset) : write(t.fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        bytes += n;
        size -= static_cast<size_t>(n);
        if (offset >= 0) offset += n;
    }
    return 0;
}

int truncateScreenFile(const ScreenFileTarget& t, int64_t length) {
    return ftruncate(t.fd, length) == 0 ? 0 : errno;
}

int syncScreenFile(const ScreenFileTarget& t) {
    return t.target.empty() || fsync(t.fd) == 0 ? 0 : errno;
}

void closeScreenFile(ScreenFileTarget& t) {
    if (t.fd >= 0) close(t.fd);
    t.fd = -1;
}

}  // namespace pc
