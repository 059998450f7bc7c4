// The display `window`: segment A000h in a Win32 window, drawn with GDI by a thread of its own.
//
// The thread makes the window and runs its message loop. The program hands it each new picture
// under a short lock and posts a message; the thread paints from its own copy. The keys pressed
// come back as the BIOS codes them (scan code and ASCII code) in a queue under another lock, and
// the window closed through a flag. Alt+Enter and F11 toggle fullscreen; F12, Print Screen and
// Ctrl+F5 save the shown screen as the next NAME_NNNN.png in the current folder.
#include "display/window/display_window.h"

#include <windows.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <pc.h>

#include "display/window/display_window_layout.h"
#include "display/window/window_picture.h"
#include "files/screenshot_series.h"
#include "files/wide_text.h"
#include "machine/bios_key.h"
#include "settings/report.h"

namespace pc {
namespace {

constexpr UINT kFreshPicture = WM_APP;     // the program has put a new picture in place
constexpr UINT kCloseWindow = WM_APP + 1;  // the program leaves the mode
constexpr std::chrono::seconds kOpenTimeout{5};
constexpr size_t kMostKeysHeld = 64;  // keys the program has not taken yet; more are dropped
constexpr wchar_t kClassName[] = L"vgafx mode 13h";

struct Options {
    std::wstring title;
    std::string screenshotName;  // screenshots are screenshotName_NNNN.png
    bool squarePixels = false;
};

struct Shown {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(kScreenBytes);
    Palette palette{};
};

std::string lastErrorText() {
    const DWORD error = GetLastError();
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string said = n > 0 ? narrowText(std::wstring_view(text, n)) : std::string();
    if (text != nullptr) LocalFree(text);
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == '.'))
        said.pop_back();
    return said.empty() ? "Windows error " + std::to_string(error) : said;
}

// Keys that put nothing into the BIOS keyboard buffer when pressed alone.
bool isModifierOrLock(WPARAM key) {
    switch (key) {
        case VK_SHIFT:
        case VK_LSHIFT:
        case VK_RSHIFT:
        case VK_CONTROL:
        case VK_LCONTROL:
        case VK_RCONTROL:
        case VK_MENU:
        case VK_LMENU:
        case VK_RMENU:
        case VK_LWIN:
        case VK_RWIN:
        case VK_CAPITAL:
        case VK_NUMLOCK:
        case VK_SCROLL:
            return true;
        default:
            return false;
    }
}

std::string absolutePath(const std::string& path) {
    const std::wstring wide = wideText(path);
    std::wstring full(MAX_PATH, L'\0');
    const DWORD n =
        GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0 || n >= full.size()) return path;
    full.resize(n);
    return narrowText(full);
}

class Window {
  public:
    explicit Window(Options options) : options_(std::move(options)) {}

    // Makes the window and runs its messages until the program closes it; `opened` gets "" once
    // the window shows, or why it cannot.
    void run(std::promise<std::string>& opened) {
        const std::string why = open();
        if (!why.empty()) {
            opened.set_value(why);
            return;
        }
        opened.set_value({});
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    // The program's side.
    void show(const Frame& frame) {
        {
            const std::lock_guard lock(handedLock_);
            std::copy(frame.pixels.begin(), frame.pixels.end(), handed_.pixels.begin());
            handed_.palette = frame.palette;
        }
        PostMessageW(window_, kFreshPicture, 0, 0);
    }
    void close() { PostMessageW(window_, kCloseWindow, 0, 0); }
    bool keyWaiting() {
        const std::lock_guard lock(keysLock_);
        return !keys_.empty() || closed_;
    }
    void takeKeys(std::vector<BiosKey>& out) {
        const std::lock_guard lock(keysLock_);
        out.insert(out.end(), keys_.begin(), keys_.end());
        keys_.clear();
    }
    bool closed() {
        const std::lock_guard lock(keysLock_);
        return closed_;
    }

  private:
    std::string open() {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = onMessage;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.hbrBackground = nullptr;  // every pixel is painted, black bars too
        windowClass.lpszClassName = kClassName;
        if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
            return "cannot register the window class: " + lastErrorText();
        }
        RECT work{0, 0, 1280, 1024};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        const Size first =
            firstWindowSize(work.right - work.left, work.bottom - work.top, options_.squarePixels);
        constexpr DWORD style = WS_OVERLAPPEDWINDOW;
        RECT outer{0, 0, first.width, first.height};
        AdjustWindowRectEx(&outer, style, FALSE, 0);
        const int width = outer.right - outer.left;
        const int height = outer.bottom - outer.top;
        window_ = CreateWindowExW(0, kClassName, options_.title.c_str(), style,
                                  work.left + (work.right - work.left - width) / 2,
                                  work.top + (work.bottom - work.top - height) / 2, width, height,
                                  nullptr, nullptr, instance, this);
        if (window_ == nullptr) return "cannot make the window: " + lastErrorText();
        ShowWindow(window_, SW_SHOWNORMAL);
        UpdateWindow(window_);
        SetForegroundWindow(window_);
        return {};
    }

    static LRESULT CALLBACK onMessage(HWND window, UINT message, WPARAM w, LPARAM l) {
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self == nullptr) return DefWindowProcW(window, message, w, l);
        return self->handle(window, message, w, l);
    }

    LRESULT handle(HWND window, UINT message, WPARAM w, LPARAM l) {
        switch (message) {
            case kFreshPicture:
                InvalidateRect(window, nullptr, FALSE);
                return 0;
            case kCloseWindow:
                DestroyWindow(window);
                return 0;
            case WM_DESTROY:
                PostQuitMessage(0);
                return 0;
            case WM_CLOSE: {
                // Closing the window ends a program that polls, as a key does.
                const std::lock_guard lock(keysLock_);
                closed_ = true;
                return 0;
            }
            case WM_ERASEBKGND:
                return 1;
            case WM_PAINT:
                paint(window);
                return 0;
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
                pressed(window, w, l);
                return 0;
            case WM_CHAR:
                typed(w);
                return 0;
            case WM_SYSCHAR:
            case WM_SYSKEYUP:
                return 0;  // Alt+key was taken at its key-down; no menu, no beep
            case WM_SYSCOMMAND:
                if ((w & 0xFFF0) == SC_KEYMENU) return 0;
                break;
            default:
                break;
        }
        return DefWindowProcW(window, message, w, l);
    }

    // A key down; bits 16-23 of `l` are its scan code, which the BIOS buffer holds with the
    // ASCII code of the character the key types (the WM_CHAR that TranslateMessage has queued
    // behind it), or with 0 for a key that types none (arrows, F1 ... F10) and for Alt+key.
    void pressed(HWND window, WPARAM key, LPARAM l) {
        const bool alt = (l & (LPARAM{1} << 29)) != 0;
        const bool ctrl = GetKeyState(VK_CONTROL) < 0;
        if ((alt && key == VK_RETURN) || key == VK_F11) {
            toggleFullscreen();
            return;
        }
        // Ctrl+F5 as well, the key emulator users know for a screenshot.
        if (key == VK_F12 || key == VK_SNAPSHOT || (ctrl && key == VK_F5)) {
            saveScreenshot();
            return;
        }
        if (isModifierOrLock(key)) return;
        const auto scan = static_cast<uint8_t>((l >> 16) & 0xFF);
        MSG next;
        if (!alt && PeekMessageW(&next, window, WM_CHAR, WM_CHAR, PM_NOREMOVE)) {
            pendingScan_ = scan;  // typed() gives the key its character
            return;
        }
        hold({scan, 0});
    }

    void typed(WPARAM character) {
        // Characters past one byte have no ASCII code: the scan code alone stands for the key.
        hold({pendingScan_, character < 0x100 ? static_cast<uint8_t>(character) : uint8_t{0}});
        pendingScan_ = 0;
    }

    void hold(BiosKey key) {
        const std::lock_guard lock(keysLock_);
        if (keys_.size() < kMostKeysHeld) keys_.push_back(key);
    }

    void saveScreenshot() {
        const Frame frame{shown_.pixels, shown_.palette};
        if (const auto path = saveNextScreenshot(".", options_.screenshotName, frame))
            reportNote("saved the screen as " + quotedValue(absolutePath(*path)));
    }

    // Fullscreen: a window without frame covering its monitor; back: the frame and place before.
    void toggleFullscreen() {
        const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
        if (!fullscreen_) {
            MONITORINFO monitor{};
            monitor.cbSize = sizeof monitor;
            if (!GetWindowPlacement(window_, &placement_) ||
                !GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor)) {
                return;
            }
            SetWindowLongPtrW(window_, GWL_STYLE, (style & ~WS_OVERLAPPEDWINDOW) | WS_POPUP);
            const RECT& r = monitor.rcMonitor;
            SetWindowPos(window_, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
            fullscreen_ = true;
        } else {
            SetWindowLongPtrW(window_, GWL_STYLE, (style & ~WS_POPUP) | WS_OVERLAPPEDWINDOW);
            SetWindowPlacement(window_, &placement_);
            SetWindowPos(
                window_, nullptr, 0, 0, 0, 0,
                SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
            fullscreen_ = false;
        }
        InvalidateRect(window_, nullptr, FALSE);
    }

    void paint(HWND window) {
        {
            const std::lock_guard lock(handedLock_);
            shown_.pixels = handed_.pixels;
            shown_.palette = handed_.palette;
        }
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(window, &ps);
        RECT client;
        GetClientRect(window, &client);
        const Box box = pictureBox(client.right, client.bottom, options_.squarePixels);
        scalePicture(shown_.pixels, shown_.palette, box, scaled_);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = box.width;
        info.bmiHeader.biHeight = -box.height;  // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(dc, box.x, box.y, static_cast<DWORD>(box.width),
                          static_cast<DWORD>(box.height), 0, 0, 0, static_cast<UINT>(box.height),
                          scaled_.data(), &info, DIB_RGB_COLORS);
        // Black around the picture, painted beside it rather than under it, so nothing flickers.
        const auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        const RECT bars[4] = {
            {0, 0, client.right, box.y},
            {0, box.y + box.height, client.right, client.bottom},
            {0, box.y, box.x, box.y + box.height},
            {box.x + box.width, box.y, client.right, box.y + box.height},
        };
        for (const RECT& bar : bars) {
            if (bar.right > bar.left && bar.bottom > bar.top) FillRect(dc, &bar, black);
        }
        EndPaint(window, &ps);
    }

    const Options options_;
    HWND window_ = nullptr;
    std::mutex keysLock_;
    std::vector<BiosKey> keys_;  // pressed and not yet taken, under keysLock_
    bool closed_ = false;        // under keysLock_
    uint8_t pendingScan_ = 0;    // the window thread's: the key whose character is on its way
    std::mutex handedLock_;
    Shown handed_;  // the program's latest picture, under handedLock_
    Shown shown_;   // the window thread's own copy, the one painted and saved
    std::vector<uint32_t> scaled_;
    bool fullscreen_ = false;
    WINDOWPLACEMENT placement_{sizeof(WINDOWPLACEMENT), 0, 0, {}, {}, {}};
};

class WindowDisplay final : public Display {
  public:
    explicit WindowDisplay(Options options)
        : window_(std::make_shared<Window>(std::move(options))) {}
    ~WindowDisplay() override {
        if (!thread_.joinable()) return;
        window_->close();
        thread_.join();
    }
    WindowDisplay(const WindowDisplay&) = delete;
    WindowDisplay& operator=(const WindowDisplay&) = delete;

    bool start(std::string& why) {
        // The thread holds its own share of both, so that one that answers too late finds them.
        auto opened = std::make_shared<std::promise<std::string>>();
        std::future<std::string> answer = opened->get_future();
        thread_ = std::thread([window = window_, opened] { window->run(*opened); });
        if (answer.wait_for(kOpenTimeout) != std::future_status::ready) {
            thread_.detach();  // still waiting on the desktop: it ends with the process
            why =
                "no answer from the desktop within " + std::to_string(kOpenTimeout.count()) + " s";
            return false;
        }
        why = answer.get();
        if (!why.empty()) {
            thread_.join();
            return false;
        }
        return true;
    }

    void refresh(const Frame& frame) override {
        // The window repaints on its own when it is uncovered or resized.
        if (frame.changed || !shownOnce_) window_->show(frame);
        shownOnce_ = true;
    }
    bool keyWaiting() override { return window_->keyWaiting(); }
    void takeKeys(std::vector<BiosKey>& out) override { window_->takeKeys(out); }
    std::string whyNoKeys() override {
        return window_->closed() ? "the window was closed" : std::string();
    }
    bool hasOwnKeys() const override { return true; }

  private:
    std::shared_ptr<Window> window_;
    std::thread thread_;
    bool shownOnce_ = false;
};

}  // namespace

// Whether this process may show windows a person sees: a service or a locked-down session runs
// on a window station without a visible desktop, and wine without a display server has a desktop
// that makes no windows. A hidden window made and destroyed at once tells.
bool windowAvailable(std::string& why) {
    USEROBJECTFLAGS flags{};
    const HWINSTA station = GetProcessWindowStation();
    if (station != nullptr &&
        GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr) &&
        (flags.dwFlags & WSF_VISIBLE) == 0) {
        why = "no desktop to show a window on (the program runs as a service)";
        return false;
    }
    SetLastError(ERROR_SUCCESS);
    const HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
    if (probe == nullptr) {
        const bool silent = GetLastError() == ERROR_SUCCESS;
        why = "no desktop to show a window on" + (silent ? std::string() : ": " + lastErrorText());
        return false;
    }
    DestroyWindow(probe);
    return true;
}

std::unique_ptr<Display> openWindow(const Settings& settings, std::string& why) {
    Options options;
    // The program's name in capitals, as DOS shows it: PIXSHOW.
    std::string title;
    for (const char c : settings.programName)
        title += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    options.title = wideText(title);
    options.screenshotName = settings.programName;
    options.squarePixels = settings.squarePixels;
    auto display = std::make_unique<WindowDisplay>(std::move(options));
    if (!display->start(why)) return nullptr;
    return display;
}

}  // namespace pc
