// A fresh, empty folder for one test's files, removed with everything in it when the test is
// done. Its name has a space in it, so every path a test hands the program has one too. It is
// open to every user, so that a run as another user can reach into it.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

namespace kit {

class TempFolder {
  public:
    explicit TempFolder(const std::string& what = "test") {
        const char* tmp = std::getenv("TMPDIR");
        std::string name = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vgafx " +
                           what + " XXXXXX";
        if (mkdtemp(name.data()) != nullptr) path_ = name;
        chmod(path_.c_str(), 0755);
    }
    ~TempFolder() {
        if (path_.empty()) return;
        // A test may have taken the permissions away from a subfolder; give them back first.
        std::error_code ignored;
        for (const auto& e : std::filesystem::recursive_directory_iterator(path_, ignored)) {
            if (e.is_directory(ignored)) chmod(e.path().c_str(), 0755);
        }
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when the folder could not be made.
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Every name in the folder and its subfolders, to see what a run left behind.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(path_)) {
            names.insert(e.path().lexically_relative(path_).string());
        }
        return names;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace kit
