#include "screenshot_series.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "report.h"
#include "screen_files.h"

namespace pc {
namespace {

constexpr char kPrefix[] = "pixshow_";
constexpr char kSuffix[] = ".png";
constexpr uint32_t kHighest = 999'999'999;

// The N of "pixshow_N.png" with N all digits, at least four as this PC writes them; else 0.
uint32_t numberOf(std::string_view name) {
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return 0;
    name.remove_prefix(sizeof kPrefix - 1);
    name.remove_suffix(sizeof kSuffix - 1);
    if (name.size() < 4 || name.find_first_not_of("0123456789") != std::string_view::npos) return 0;
    if (name.size() > 9) return kHighest;  // past what this PC numbers: nothing after it is free
    uint32_t n = 0;
    for (const char c : name)
        n = n * 10 + static_cast<uint32_t>(c - '0');
    return n;
}

std::string nameFor(const std::string& folder, uint32_t number) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%04u%s", kPrefix, static_cast<unsigned>(number), kSuffix);
    return folder.empty() || folder == "." ? std::string(name) : folder + "/" + name;
}

}  // namespace

uint32_t nextScreenshotNumber(const std::string& folder) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return 1;
    uint32_t highest = 0;
    while (const dirent* entry = readdir(dir)) {
        const uint32_t n = numberOf(entry->d_name);
        if (n > highest) highest = n;
    }
    closedir(dir);
    return highest < kHighest ? highest + 1 : kHighest;
}

std::optional<std::string> saveNextScreenshot(const std::string& folder, const Frame& frame) {
    // The name is claimed with O_EXCL before the picture is written over the empty claim, so a
    // file that appears meanwhile (another copy of the program) is never overwritten.
    for (uint32_t number = nextScreenshotNumber(folder); number < kHighest; ++number) {
        const std::string path = nameFor(folder, number);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            reportProblem("cannot write the screenshot \"" + path + "\": " + std::strerror(errno));
            return std::nullopt;
        }
        ::close(fd);
        if (writeScreenshot(path, frame, "screenshot")) return path;
        std::remove(path.c_str());
        return std::nullopt;
    }
    reportProblem("cannot write a screenshot: pixshow_" + std::to_string(kHighest) +
                  ".png is taken");
    return std::nullopt;
}

}  // namespace pc
