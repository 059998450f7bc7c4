// The display `window`: segment A000h in an SDL2 window titled PIXSHOW.
//
// All SDL work (the window, its events, drawing) happens on one thread of the display's own, so
// a slow present (a software renderer, a compositor that holds frames back) never stalls the
// program. A refresh from the keyboard poll only copies the 64000 bytes and the palette into a
// mailbox and wakes that thread (no SDL call: SDL's own wake-up talks to the X server); the
// thread looks at the window's events every few milliseconds; keyWaiting reads a flag it sets.
#include "display_window.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>

#include <pc.h>

#include "display_window_layout.h"
#include "report.h"
#include "screenshot_series.h"

namespace pc {
namespace {

struct Picture {
    std::array<uint8_t, kScreenBytes> pixels{};
    Palette palette{};
};

// Keys that put nothing into the BIOS keyboard buffer when pressed alone.
bool isModifierOrLock(SDL_Keycode key) {
    switch (key) {
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LALT:
        case SDLK_RALT:
        case SDLK_LGUI:
        case SDLK_RGUI:
        case SDLK_MODE:
        case SDLK_CAPSLOCK:
        case SDLK_NUMLOCKCLEAR:
        case SDLK_SCROLLLOCK:
            return true;
        default:
            return false;
    }
}

// Set once the X server has gone away; the display's thread then waits in onServerLost for good.
std::atomic<bool> serverLost{false};
std::atomic<bool>* lostKey = nullptr;

// Xlib cannot go on after its connection breaks, and ends the process when this handler
// returns. The display's thread stays here instead and the program ends as if the window had
// been closed, with its banner, rather than being cut short from under it.
int onServerLost(::Display*) {
    if (!serverLost.exchange(true)) {
        reportProblem("the window's display server went away; ending as if the window were closed");
        if (lostKey != nullptr) lostKey->store(true);
    }
    for (;;)
        pause();
}

void endWithoutXCleanUp(int status, void*) {
    std::fflush(nullptr);
    _exit(status);
}

class WindowDisplay final : public Display {
  public:
    explicit WindowDisplay(bool squarePixels) : squarePixels_(squarePixels) {}

    ~WindowDisplay() override {
        {
            const std::lock_guard<std::mutex> lock(mailboxLock_);
            stop_.store(true);
        }
        mailboxSignal_.notify_one();
        if (!thread_.joinable()) return;
        // The server can go away at any moment, even while the thread closes the window; then
        // the thread stays in onServerLost, holding Xlib's lock, and is never joined.
        while (!finished_.load()) {
            if (serverLost.load()) {
                // The X libraries' own clean-up at exit would wait for that lock for ever.
                thread_.detach();
                on_exit(endWithoutXCleanUp, nullptr);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        thread_.join();
    }

    // Starts the display's thread and waits until the window is up or has failed.
    bool start(std::string& why) {
        std::promise<std::string> opened;
        std::future<std::string> result = opened.get_future();
        thread_ = std::thread([this, p = std::move(opened)]() mutable { run(p); });
        // A display server that goes away while the window opens leaves the thread in
        // onServerLost for good, so no answer comes: the program then ends as if the window had
        // been closed, as it does when the server goes away later.
        while (result.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
            if (serverLost.load()) return true;
        }
        why = result.get();
        return why.empty();  // on failure the destructor waits for the thread to close down
    }

    void refresh(const Frame& frame) override {
        {
            const std::lock_guard<std::mutex> lock(mailboxLock_);
            std::memcpy(mailbox_.pixels.data(), frame.pixels.data(), kScreenBytes);
            mailbox_.palette = frame.palette;
            mailboxFull_ = true;
        }
        mailboxSignal_.notify_one();
    }

    bool keyWaiting() override { return key_.load(std::memory_order_relaxed); }

  private:
    void run(std::promise<std::string>& opened) {
        std::string why = openWindow();
        const bool ok = why.empty();
        opened.set_value(std::move(why));
        if (ok) loop();
        closeWindow();
        finished_.store(true);
    }

    std::string openWindow() {
        // Signals stay with the program (Ctrl+C ends it as usual), not turned into window events.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        // An ordinary desktop window: the compositor stays on (SDL would ask to bypass it).
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        // Only a display server counts: SDL would otherwise fall back to drivers that show
        // nothing a person sees (or take over the console). SDL_VIDEODRIVER still overrides.
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        SDL_SetHint(SDL_HINT_VIDEODRIVER,
                    wayland != nullptr && *wayland != '\0' ? "wayland,x11" : "x11");
        lostKey = &key_;
        XSetIOErrorHandler(onServerLost);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return SDL_GetError();
        videoStarted_ = true;

        SDL_Rect usable{0, 0, 1280, 1024};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
        const Size first = firstWindowSize(usable.w, usable.h, squarePixels_);
        window_ =
            SDL_CreateWindow("PIXSHOW", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, first.width,
                             first.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_ == nullptr) return SDL_GetError();
        SDL_SetWindowMinimumSize(window_, 160, 100);
        // No SDL_RENDERER_PRESENTVSYNC: presenting must never wait for a vertical blank.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (renderer_ == nullptr)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (renderer_ == nullptr) return SDL_GetError();
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
        if (texture_ == nullptr) return SDL_GetError();
        draw();
        return {};
    }

    void closeWindow() {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
        lostKey = nullptr;
    }

    void loop() {
        bool redraw = false;
        while (!stop_.load()) {
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0)
                redraw |= handle(event);
            if (takeMailbox() || redraw) draw();
            redraw = false;
            std::unique_lock<std::mutex> lock(mailboxLock_);
            mailboxSignal_.wait_for(lock, kEventInterval,
                                    [this] { return mailboxFull_ || stop_.load(); });
        }
    }

    // Returns true when the window needs drawing again.
    bool handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                key_.store(true);  // closing the window ends the program as a key does
                return false;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) key_.store(true);
                return event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
            case SDL_KEYDOWN:
                return pressed(event.key.keysym);
            default:
                return false;
        }
    }

    bool pressed(const SDL_Keysym& key) {
        const bool alt = (key.mod & KMOD_ALT) != 0;
        if (alt && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER)) {
            const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
            SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            return true;
        }
        if (key.sym == SDLK_F12 || key.sym == SDLK_PRINTSCREEN) {
            saveNextScreenshot(".", {shown_.pixels, shown_.palette});
            return false;
        }
        if (!isModifierOrLock(key.sym)) key_.store(true);
        return false;
    }

    bool takeMailbox() {
        const std::lock_guard<std::mutex> lock(mailboxLock_);
        if (!mailboxFull_) return false;
        shown_ = mailbox_;
        mailboxFull_ = false;
        return true;
    }

    void draw() {
        std::array<Uint32, 256> argb;
        for (size_t i = 0; i < argb.size(); ++i) {
            const Rgb888 c = toRgb888(shown_.palette[i]);
            argb[i] = 0xFF000000u | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b;
        }
        void* texels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture_, nullptr, &texels, &pitch) == 0) {
            for (uint16_t y = 0; y < kScreenHeight; ++y) {
                auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(texels) + y * pitch);
                const uint8_t* source = shown_.pixels.data() + y * kScreenWidth;
                for (uint16_t x = 0; x < kScreenWidth; ++x)
                    row[x] = argb[source[x]];
            }
            SDL_UnlockTexture(texture_);
        }
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(renderer_, &width, &height);
        const Box box = pictureBox(width, height, squarePixels_);
        const SDL_Rect target{box.x, box.y, box.width, box.height};
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, &target);
        SDL_RenderPresent(renderer_);
    }

    const bool squarePixels_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};  // the thread has closed the window and is done
    std::atomic<bool> key_{false};

    // How often the thread looks at the window's events when no frame comes: keys, closing,
    // resizing and exposure are seen within this time.
    static constexpr std::chrono::milliseconds kEventInterval{4};

    std::mutex mailboxLock_;
    std::condition_variable mailboxSignal_;
    Picture mailbox_;  // the newest frame from the keyboard poll, under mailboxLock_
    bool mailboxFull_ = false;

    // Owned by the display's thread.
    Picture shown_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

}  // namespace

bool windowAvailable(std::string& why) {
    // A quick look only; whether the display server answers is found out by opening.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0')) return true;
    why = "no display server: DISPLAY and WAYLAND_DISPLAY are unset";
    return false;
}

std::unique_ptr<Display> openWindow(const Settings& settings, std::string& why) {
    auto display = std::make_unique<WindowDisplay>(settings.squarePixels);
    if (!display->start(why)) return nullptr;
    return display;
}

}  // namespace pc
