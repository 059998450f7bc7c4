// The web PC's screen files (platform.h): the page's memory file system, from which the player
// offers each file the settings asked for as a download when the program ends. A new file is
// written under a temporary name and renamed into place, as on the host, so that a failed write
// never leaves a partial file under the name asked for. A page has no signals and no exit status.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "files/screen_files.h"
#include "platform.h"

namespace pc {

ScreenFileTarget openScreenFile(const std::string& path) {
    ScreenFileTarget t;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        t.problem = "it is a folder";
        return t;
    }
    const size_t slash = path.rfind('/');
    t.temporary =
        (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".vgafx-XXXXXX";
    t.fd = mkstemp(t.temporary.data());
    if (t.fd < 0) {
        t.problem = writeErrorText(errno);
        t.temporary.clear();
        return t;
    }
    t.target = path;
    t.ownFile = true;
    return t;
}

// The memory file system writes everything it is given, or fails.
int writeScreenFileBytes(const ScreenFileTarget& t, const uint8_t* bytes, size_t size,
                         int64_t offset) {
    const ssize_t n = offset >= 0 ? pwrite(t.fd, bytes, size, offset) : write(t.fd, bytes, size);
    if (n < 0) return errno;
    return static_cast<size_t>(n) == size ? 0 : EIO;
}

int truncateScreenFile(const ScreenFileTarget& t, int64_t length) {
    return ftruncate(t.fd, length) == 0 ? 0 : errno;
}

int syncScreenFile(const ScreenFileTarget&) {
    return 0;  // memory has no disk to reach
}

int commitScreenFile(const ScreenFileTarget& t) {
    if (t.target.empty()) return 0;
    if (std::rename(t.temporary.c_str(), t.target.c_str()) != 0) {
        const int error = errno;
        unlink(t.temporary.c_str());
        return error;
    }
    return 0;
}

void abandonScreenFile(const ScreenFileTarget& t) {
    if (!t.temporary.empty()) unlink(t.temporary.c_str());
}

void closeScreenFile(ScreenFileTarget& t) {
    if (t.fd >= 0) close(t.fd);
    t.fd = -1;
}

// The line under the picture is what the visitor sees; a page has no exit status to set.
void noteScreenFileFailed() {}

std::vector<std::string> namesInFolder(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.empty() ? "." : folder.c_str())) {
        for (const dirent* entry = readdir(dir); entry != nullptr; entry = readdir(dir)) {
            names.emplace_back(entry->d_name);
        }
        closedir(dir);
    }
    return names;
}

int claimNewFile(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return errno;
    close(fd);
    return 0;
}

// A page has no signals that could end it half way through a recording.
namespace recording_signals {
void noteDefaults() {}
void arm(const ScreenFileTarget&) {}
void setEnd(int64_t) {}
void disarm() {}
int commitAndDisarm(const ScreenFileTarget& target) {
    return commitScreenFile(target);
}
}  // namespace recording_signals

}  // namespace pc
