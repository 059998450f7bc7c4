// The window process: an SDL2 window showing the pictures the program hands over, with the
// window's keys. It runs single-threaded: it sleeps until a picture comes or a few milliseconds
// pass, then looks at the window's events.
#include "display/window/window_process.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string_view>

#include "display/display.h"
#include "display/window/display_window_layout.h"
#include "display/window/window_keys.h"
#include "files/screenshot_series.h"
#include "settings/report.h"
#include "settings/settings.h"

namespace pc {
namespace {

// How often the window's events are looked at when no picture comes, where the process cannot
// sleep on the display server's connection (not X11): keys, closing, resizing and exposure are
// seen within this time.
constexpr int kEventIntervalMs = 4;
// On X11 the process sleeps until the server or the program sends something; this is only a
// backstop for an event SDL makes without the server (none is known).
constexpr int kBackstopIntervalMs = 100;

WindowLink* theLink = nullptr;
int theChannel = -1;
bool windowOpen = false;  // the program has been told the window is open

void tellProgram(char what, std::string_view text = {}) {
    std::string message(1, what);
    message += text;
    size_t sent = 0;
    while (sent < message.size()) {
        const ssize_t n =
            send(theChannel, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

[[noreturn]] void end(WindowEnd how) {
    _exit(static_cast<int>(how));
}

// Before the window is open the program hears why in the answer it waits for; after, one line.
[[noreturn]] void endWith(WindowEnd how, const std::string& what) {
    if (windowOpen)
        reportProblem(what + "; ending as if the window were closed");
    else
        tellProgram(kWindowFailed, what);
    end(how);
}

void onFatalSignal(int sig) {
    theLink->crashSignal.store(sig);
    _exit(static_cast<int>(WindowEnd::crashed));
}

// A library that calls exit() here must not run the program's own clean-up (its atexit handlers,
// static destructors, buffered output): this handler, registered last, runs first.
void skipProgramCleanUp(int status, void*) {
    _exit(status);
}

int onServerLost(::Display*) {
    endWith(WindowEnd::serverLost, "the window's display server went away");
}

int onProtocolError(::Display* display, XErrorEvent* error) {
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    endWith(WindowEnd::protocolError,
            std::string("the window's display server reported an error (") + text + ")");
}

// The process starts as a copy of the program; the program's signal handlers (which restore a
// terminal, finish a recording) must not run here. Keys of the launching terminal (Ctrl+C,
// Ctrl+\, Ctrl+Z) and its hang-up are the program's: this process ends when the program does.
void becomeWindowProcess() {
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction current {};
        if (sigaction(sig, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
            std::signal(sig, SIG_DFL);
    }
    for (const int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGHUP, SIGPIPE})
        std::signal(sig, SIG_IGN);
    for (const int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGSYS, SIGTRAP})
        std::signal(sig, onFatalSignal);
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_UNBLOCK, &all, nullptr);
    prctl(PR_SET_DUMPABLE, 0);  // no core dump of a copy of the program's memory
    on_exit(skipProgramCleanUp, nullptr);
    std::set_terminate([] { onFatalSignal(SIGABRT); });
}

std::string displayNames() {
    std::string names;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        names += (names.empty() ? "" : " or ") + std::string(variable) + "=" + quotedValue(value);
    }
    return names;
}

// `path` relative to the current folder, as a full path, so the line says where the file went.
std::string absolutePath(const std::string& path) {
    if (path.starts_with('/')) return path;
    char* folder = getcwd(nullptr, 0);
    if (folder == nullptr) return path;
    std::string full = std::string(folder) + "/" + path;
    std::free(folder);
    return full;
}

// While the window opens, the display libraries' own chatter on standard error ("error:
// XDG_RUNTIME_DIR is invalid", loader warnings) is held back: whatever goes wrong reaches the
// program through the channel and is said once, in its words.
class QuietStandardError {
  public:
    QuietStandardError() : saved_(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    const int saved_;
};

class Window {
  public:
    Window(WindowLink& link, const WindowOptions& options) : link_(link), options_(options) {}

    std::string open() {
        const QuietStandardError quiet;
        // Signals stay with this process's own handlers, not turned into window events.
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
        XSetIOErrorHandler(onServerLost);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            // SDL says only "x11 not available" when no server answers at the address.
            const std::string error = SDL_GetError();
            if (error.find("not available") == std::string::npos) return error;
            return "no display server reachable at " + displayNames() +
                   ": start one, or point DISPLAY at one that runs";
        }
        // Set after SDL's own, so that an error ends this process here instead of exit().
        XSetErrorHandler(onProtocolError);

        SDL_Rect usable{0, 0, 1280, 1024};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
        const Size first = firstWindowSize(usable.w, usable.h, options_.squarePixels);
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, first.width, first.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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

    // Until the program closes its end of the channel (or ends).
    void run(int channel) {
        ::Display* x11 = x11Connection();
        pollfd fds[2] = {{channel, POLLIN, 0}, {x11 ? ConnectionNumber(x11) : -1, POLLIN, 0}};
        for (;;) {
            bool redraw = false;
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0)
                redraw |= handle(event);
            if (link_.pictures.take() || redraw) draw();
            // Events read in while drawing are already off the connection: handle them first.
            if (x11 != nullptr && XEventsQueued(x11, QueuedAlready) > 0) continue;
            const int ready = poll(fds, x11 ? 2 : 1, x11 ? kBackstopIntervalMs : kEventIntervalMs);
            if (ready > 0 && fds[0].revents != 0) {
                char wake[64];
                const ssize_t n = recv(channel, wake, sizeof wake, MSG_DONTWAIT);
                if (n == 0 || (fds[0].revents & (POLLHUP | POLLERR)) != 0) return;
            }
        }
    }

    void close() {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

  private:
    // The X11 connection the window's events arrive on, or nullptr (another display server).
    ::Display* x11Connection() const {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window_, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
            return nullptr;
        return info.info.x11.display;
    }

    // Returns true when the window needs drawing again.
    bool handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                link_.closed.store(true);  // closing the window ends the program as a key does
                return false;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) link_.closed.store(true);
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
        // Ctrl+F5 as well, the key emulator users know for a screenshot.
        const bool ctrl = (key.mod & KMOD_CTRL) != 0;
        if (key.sym == SDLK_F12 || key.sym == SDLK_PRINTSCREEN || (ctrl && key.sym == SDLK_F5)) {
            const Picture& shown = link_.pictures.front();
            if (const auto path =
                    saveNextScreenshot(".", options_.screenshotName, {shown.pixels, shown.palette}))
                reportNote("saved the screen as " + quotedValue(absolutePath(*path)));
            return false;
        }
        if (const std::optional<BiosKey> bios = biosKeyFor(key)) link_.keys.push(bios->word());
        return false;
    }

    void draw() {
        const Picture& shown = link_.pictures.front();
        std::array<Uint32, 256> argb;
        for (size_t i = 0; i < argb.size(); ++i) {
            const Rgb888 c = toRgb888(shown.palette[i]);
            argb[i] = 0xFF000000u | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b;
        }
        void* texels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture_, nullptr, &texels, &pitch) == 0) {
            for (uint16_t y = 0; y < kScreenHeight; ++y) {
                auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(texels) + y * pitch);
                const uint8_t* source = shown.pixels.data() + y * kScreenWidth;
                for (uint16_t x = 0; x < kScreenWidth; ++x)
                    row[x] = argb[source[x]];
            }
            SDL_UnlockTexture(texture_);
        }
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(renderer_, &width, &height);
        const Box box = pictureBox(width, height, options_.squarePixels);
        const SDL_Rect target{box.x, box.y, box.width, box.height};
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, &target);
        SDL_RenderPresent(renderer_);
    }

    WindowLink& link_;
    const WindowOptions& options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

}  // namespace

void runWindowProcess(WindowLink& link, int channel, const WindowOptions& options) {
    theLink = &link;
    theChannel = channel;
    becomeWindowProcess();
    Window window(link, options);
    const std::string why = window.open();
    if (!why.empty()) {
        tellProgram(kWindowFailed, why);
        end(WindowEnd::failedToOpen);
    }
    tellProgram(kWindowOpened);
    windowOpen = true;
    window.run(channel);
    window.close();
    end(WindowEnd::closed);
}

}  // namespace pc
