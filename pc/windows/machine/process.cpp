// The process on Windows: UTF-8 on the console, its name and environment, standard input as the
// keyboard sees it, and waiting.
#include <windows.h>
// after windows.h, which it needs
#include <timeapi.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "files/exit_status.h"
#include "files/wide_text.h"
#include "platform.h"

namespace pc {

void prepareProcess() {
    // The banner and the one-line messages are UTF-8, as the file names in them are.
    SetConsoleOutputCP(CP_UTF8);
    // A crash or a failed call shows no dialog box waiting for a click: the program ends.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    // Sleeps end within a millisecond of their time instead of at the next 15.6 ms tick, so the
    // display refreshes 70 times a second and VGAFX_SPEED holds its rate.
    timeBeginPeriod(1);
    installExitStatusHook();
}

std::string fileNameFault(std::string_view name) {
    if (name.empty()) return {};
    for (const char c : name) {
        if (std::string_view("\\:*?\"<>|").find(c) != std::string_view::npos)
            return std::string("has a character Windows does not allow in a file name (") + c + ")";
    }
    if (name.back() == '.' || name.back() == ' ')
        return "ends in a dot or a space, which Windows drops from file names";
    // CON, PRN, AUX, NUL, COM1 ... COM9 and LPT1 ... LPT9 name devices, with any extension too.
    std::string stem(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    for (char& c : stem)
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    const bool numbered = stem.size() == 4 &&
                          (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' &&
                          stem[3] <= '9';
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || numbered)
        return "is a device name on Windows";
    return {};
}

void dropUnsupportedSettings(Settings&) {
    // Windows honours every setting; the terminal display says itself that it is not built.
}

std::string_view startedName() {
    // The file name of the program without its folder and without ".exe", as a user calls it.
    static const std::string name = [] {
        std::wstring path(MAX_PATH, L'\0');
        for (;;) {
            const DWORD n =
                GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
            if (n == 0) return std::string();
            if (n < path.size()) {
                path.resize(n);
                break;
            }
            path.resize(path.size() * 2);
        }
        const size_t slash = path.find_last_of(L"\\/");
        std::wstring file = slash == std::wstring::npos ? path : path.substr(slash + 1);
        if (file.size() > 4 && _wcsicmp(file.c_str() + file.size() - 4, L".exe") == 0)
            file.resize(file.size() - 4);
        return narrowText(file);
    }();
    return name;
}

std::vector<std::string_view> environmentNames() {
    // Kept for the process's life, as the POSIX environment is.
    static std::vector<std::string> names;
    names.clear();
    if (wchar_t* block = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = block; *entry != L'\0'; entry += wcslen(entry) + 1) {
            // "=C:=C:\folder" entries are the shell's own record of drives' current folders.
            if (*entry == L'=') continue;
            const std::wstring text(entry);
            names.push_back(narrowText(text.substr(0, text.find(L'='))));
        }
        FreeEnvironmentStringsW(block);
    }
    return {names.begin(), names.end()};
}

bool standardInputIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

void sleepUntil(Clock::time_point due) {
    std::this_thread::sleep_until(due);
}

void letSurroundingsRun() {
    // The window has a thread of its own: nothing waits for a turn.
}

// A sleep may still end a timer tick late, so polls that fall behind by less than a refresh
// catch up at once.
std::chrono::nanoseconds pacedPollCatchUp() {
    return kRefreshInterval;
}

}  // namespace pc
