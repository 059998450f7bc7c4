// The display `window`: segment A000h in an SDL2 window, shown by a process of its own.
//
// The window process is forked when the window opens. The program hands it the pictures through
// shared memory without ever waiting for it and wakes it with a byte on a socket; keys come back
// through a flag in the same memory. Opening waits for the window at most kOpenTimeout; a window
// process that ends (or crashes) after that is a closed window. So nothing the display server or
// its libraries do can crash, end or stall the program.
#include "display/window/display_window.h"

#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

#include <pc.h>

#include "display/window/window_process.h"
#include "settings/report.h"

namespace pc {
namespace {

using std::chrono::milliseconds;

// How long a display server may take to show the window, and to close it at the end.
constexpr milliseconds kOpenTimeout{2000};
constexpr milliseconds kCloseTimeout{2000};

std::string displayAddress() {
    const char* x11 = std::getenv("DISPLAY");
    return x11 != nullptr ? "DISPLAY=" + quotedValue(x11) : "the display server";
}

// What to say about a window process that ended with `status`; empty when it said so itself
// or when it ended as asked.
std::string describeEnd(int status, const WindowLink& link) {
    if (WIFSIGNALED(status)) {
        return std::string("the window's process was ended by a signal (") +
               strsignal(WTERMSIG(status)) + ")";
    }
    if (!WIFEXITED(status)) return {};
    switch (static_cast<WindowEnd>(WEXITSTATUS(status))) {
        case WindowEnd::closed:
        case WindowEnd::failedToOpen:
        case WindowEnd::serverLost:
        case WindowEnd::protocolError:
            return {};
        case WindowEnd::crashed:
            return std::string("the window's display library crashed (") +
                   strsignal(link.crashSignal.load()) + ")";
    }
    return "the window's display library ended its process (exit status " +
           std::to_string(WEXITSTATUS(status)) + ")";
}

class WindowDisplay final : public Display {
  public:
    ~WindowDisplay() override {
        if (channel_ >= 0) ::close(channel_);  // the window process closes the window and ends
        if (pid_ > 0 && !reaped_) {
            const auto deadline = std::chrono::steady_clock::now() + kCloseTimeout;
            while (!reap(WNOHANG) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(milliseconds(1));
            if (!reaped_) {
                reportProblem(
                    "the window's display server did not answer while the window "
                    "closed; its process was stopped");
                stopWindowProcess();
            }
        }
        if (link_ != nullptr) {
            link_->~WindowLink();
            munmap(link_, sizeof(WindowLink));
        }
    }

    // Forks the window process and waits until the window is open or has failed.
    bool start(const WindowOptions& options, std::string& why) {
        void* block = mmap(nullptr, sizeof(WindowLink), PROT_READ | PROT_WRITE,
                           MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) {
            why = std::string("no memory to share with the window: ") + std::strerror(errno);
            return false;
        }
        link_ = new (block) WindowLink;
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
            why = std::string("no socket to the window: ") + std::strerror(errno);
            return false;
        }
        pid_ = fork();
        if (pid_ == 0) {
            ::close(ends[0]);
            runWindowProcess(*link_, ends[1], options);
        }
        ::close(ends[1]);
        if (pid_ < 0) {
            ::close(ends[0]);
            why = std::string("cannot start the window's process: ") + std::strerror(errno);
            return false;
        }
        channel_ = ends[0];
        bool ended = false;
        const std::string answer = awaitAnswer(ended);
        if (!answer.empty() && answer[0] == kWindowOpened) {
            opened_ = true;
            return true;
        }
        if (!ended) stopWindowProcess();
        reap(0);
        if (!answer.empty()) {
            why = answer.substr(1);
        } else if (!ended) {
            why = "no answer from the display server at " + displayAddress() + " within " +
                  std::to_string(kOpenTimeout.count() / 1000) + " s";
        } else {
            why = describeEnd(status_, *link_);
            if (why.empty()) why = "the window's process ended while the window opened";
        }
        return false;
    }

    void refresh(const Frame& frame) override {
        // The window process repaints on its own when the window is exposed or resized.
        if (reaped_ || !frame.changed) return;
        Picture& next = link_->pictures.back();
        std::memcpy(next.pixels.data(), frame.pixels.data(), kScreenBytes);
        next.palette = frame.palette;
        link_->pictures.publish();
        // A wake-up that does not fit (the window process is busy or stuck) is not needed: the
        // bytes already waiting wake it.
        const char wake = 1;
        send(channel_, &wake, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    }

    bool hasOwnKeys() const override { return true; }

    bool keyWaiting() override { return !link_->keys.empty() || isClosed(); }

    void takeKeys(std::vector<BiosKey>& out) override {
        for (uint16_t word = 0; link_->keys.pop(word);)
            out.push_back({static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)});
    }

    std::string whyNoKeys() override { return isClosed() ? "the window is closed" : ""; }

  private:
    // A window process that has ended, however it ended, is a closed window.
    bool isClosed() {
        if (!closed_) closed_ = link_->closed.load() || reaped_ || reap(WNOHANG);
        return closed_;
    }

    // The window process's first message: kWindowOpened, or kWindowFailed and the reason; empty
    // when it ended without a word or did not answer in time. `ended` is set once its end of the
    // channel has closed (its process is then exiting, though it may not be collectable yet).
    std::string awaitAnswer(bool& ended) {
        std::string answer;
        const auto deadline = std::chrono::steady_clock::now() + kOpenTimeout;
        for (;;) {
            const auto left = std::chrono::duration_cast<milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return answer;
            pollfd fd{channel_, POLLIN, 0};
            const int ready = poll(&fd, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return answer;
            char chunk[512];
            const ssize_t n = recv(channel_, chunk, sizeof chunk, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n == 0 || (n < 0 && errno != EAGAIN)) {
                ended = true;
                return answer;
            }
            answer.append(chunk, static_cast<size_t>(n));
            if (answer[0] == kWindowOpened) return answer;
        }
    }

    void stopWindowProcess() {
        stopped_ = true;
        kill(pid_, SIGKILL);
        reap(0);
    }

    // Collects the window process's end (waiting for it unless `flags` has WNOHANG) and reports
    // what it did not report itself. True once it has ended.
    bool reap(int flags) {
        if (reaped_) return true;
        int status = 0;
        pid_t got = 0;
        do {
            got = waitpid(pid_, &status, flags);
        } while (got < 0 && errno == EINTR);
        if (got == 0) return false;
        reaped_ = true;
        if (got < 0) return true;  // collected elsewhere (a SIGCHLD handler of the program)
        status_ = status;
        if (opened_ && !stopped_) {
            const std::string what = describeEnd(status, *link_);
            if (!what.empty()) reportProblem(what + "; ending as if the window were closed");
        }
        return true;
    }

    WindowLink* link_ = nullptr;
    pid_t pid_ = -1;
    int channel_ = -1;
    int status_ = 0;
    bool opened_ = false;   // the window process said the window is open
    bool stopped_ = false;  // this side ended the window process
    bool reaped_ = false;
    bool closed_ = false;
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
    auto display = std::make_unique<WindowDisplay>();
    WindowOptions options;
    // The program's name in capitals, as DOS shows it: PIXSHOW.
    for (const char c : settings.programName)
        options.title += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    options.screenshotName = settings.programName;
    options.squarePixels = settings.squarePixels;
    if (!display->start(options, why)) return nullptr;
    return display;
}

}  // namespace pc
