// window_tool TITLE size WIDTH HEIGHT | close: does to a program's window what a person does with
// its frame, for the tests under wine (where nothing outside wine may resize a window it draws
// itself): gives its client area a size, or asks it to close as its close button does.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_tool TITLE size WIDTH HEIGHT | close\n");
        return 2;
    }
    const HWND window = FindWindowW(nullptr, argv[1]);
    if (window == nullptr) {
        std::fprintf(stderr, "window_tool: no window with that title\n");
        return 1;
    }
    if (std::wcscmp(argv[2], L"close") == 0) {
        return PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
    }
    if (std::wcscmp(argv[2], L"size") == 0 && argc == 5) {
        RECT outer{0, 0, std::wcstol(argv[3], nullptr, 10), std::wcstol(argv[4], nullptr, 10)};
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
        const auto extended = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
        AdjustWindowRectEx(&outer, style, FALSE, extended);
        const BOOL done = SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left,
                                       outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER);
        return done ? 0 : 1;
    }
    std::fprintf(stderr, "window_tool: unknown request\n");
    return 2;
}
