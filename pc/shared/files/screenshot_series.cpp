// Screenshots taken by hand, numbered on from the highest number already in the folder.
#include "files/screenshot_series.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "files/screen_files.h"
#include "platform.h"
#include "settings/report.h"

namespace pc {
namespace {

constexpr std::string_view kSuffix = ".png";
constexpr uint32_t kHighest = 999'999'999;

// The N of "PREFIX_N.png" with N all digits, at least four as this PC writes them; else 0.
uint32_t numberOf(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || !name.ends_with(kSuffix)) return 0;
    name.remove_prefix(prefix.size());
    name.remove_suffix(kSuffix.size());
    if (name.size() < 4 || name.find_first_not_of("0123456789") != std::string_view::npos) return 0;
    if (name.size() > 9) return kHighest;  // past what this PC numbers: nothing after it is free
    uint32_t n = 0;
    for (const char c : name)
        n = n * 10 + static_cast<uint32_t>(c - '0');
    return n;
}

std::string nameFor(const std::string& folder, const std::string& prefix, uint32_t number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04u", static_cast<unsigned>(number));
    const std::string name = prefix + digits + std::string(kSuffix);
    return folder.empty() || folder == "." ? name : folder + "/" + name;
}

}  // namespace

uint32_t nextScreenshotNumber(const std::string& folder, const std::string& name) {
    const std::string prefix = name + "_";
    uint32_t highest = 0;
    for (const std::string& entry : namesInFolder(folder)) {
        const uint32_t n = numberOf(entry, prefix);
        if (n > highest) highest = n;
    }
    return highest < kHighest ? highest + 1 : kHighest;
}

std::optional<std::string> saveNextScreenshot(const std::string& folder, const std::string& name,
                                              const Frame& frame) {
    const std::string prefix = name + "_";
    // The name is claimed as a new file before the picture is written over the empty claim, so a
    // file that appears meanwhile (another copy of the program) is never overwritten.
    for (uint32_t number = nextScreenshotNumber(folder, name); number < kHighest; ++number) {
        const std::string path = nameFor(folder, prefix, number);
        if (const int error = claimNewFile(path); error != 0) {
            if (error == EEXIST) continue;
            reportCannotWrite("the screenshot", path, writeErrorText(error),
                              "no screenshot is taken");
            return std::nullopt;
        }
        if (writeScreenshot(path, frame, "the screenshot")) return path;
        std::remove(path.c_str());
        return std::nullopt;
    }
    reportProblem("cannot write a screenshot: " + prefix + std::to_string(kHighest) +
                  ".png is taken");
    return std::nullopt;
}

}  // namespace pc
