// A folder's file names and a new file claimed in it, with Windows' calls, for the screenshot
// series.
#include <windows.h>

#include "files/system_errors.h"
#include "files/wide_text.h"
#include "platform.h"

namespace pc {

std::vector<std::string> namesInFolder(const std::string& folder) {
    std::vector<std::string> names;
    const std::wstring pattern = wideText(folder.empty() ? "." : folder) + L"\\*";
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        names.push_back(narrowText(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

int claimNewFile(const std::string& path) {
    const HANDLE file = CreateFileW(wideText(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return errnoFor(GetLastError());
    CloseHandle(file);
    return 0;
}

}  // namespace pc
