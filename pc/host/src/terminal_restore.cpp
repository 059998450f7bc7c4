#include "terminal_restore.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace pc::terminal {
namespace {

// Alternate screen on, cursor hidden, screen cleared.
constexpr char kEnter[] = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J";
// CAN ends an escape sequence a signal may have cut short; then synchronized output off, colours
// reset, cursor shown, main screen back.
constexpr char kLeave[] = "\x18\x1b[?2026l\x1b[0m\x1b[?25h\x1b[?1049l";

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

termios saved;                        // the mode as enter found it
termios drawing;                      // the mode while the picture is shown
volatile sig_atomic_t installed = 0;  // handlers in place, `saved` valid
volatile sig_atomic_t entered = 0;    // the terminal is in the display's state now
volatile sig_atomic_t redrawRequest = 0;
bool exitHookRegistered = false;

struct sigaction previousEnd[3];
struct sigaction previousStop, previousCont, previousWinch;

void writeAll(const char* bytes, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        length -= static_cast<size_t>(n);
    }
}

bool inForeground() {
    return tcgetpgrp(STDIN_FILENO) == getpgrp();
}

// Blocks SIGTTOU while it lives: the shell may have taken the terminal back already (a job
// stopped by Ctrl+Z whose shell saw another process of the job stop first), and the mode must be
// set and the screen given back all the same instead of this process stopping first.
class TtouBlocked {
  public:
    TtouBlocked() {
        sigset_t ttou;
        sigemptyset(&ttou);
        sigaddset(&ttou, SIGTTOU);
        sigprocmask(SIG_BLOCK, &ttou, &previous_);
    }
    ~TtouBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    TtouBlocked(const TtouBlocked&) = delete;
    TtouBlocked& operator=(const TtouBlocked&) = delete;

  private:
    sigset_t previous_;
};

// Both async-signal-safe.
void restoreNow() {
    if (!entered) return;
    const int savedErrno = errno;
    {
        const TtouBlocked blocked;
        writeAll(kLeave, sizeof kLeave - 1);
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    }
    entered = 0;
    errno = savedErrno;
}

void enterNow() {
    const int savedErrno = errno;
    {
        const TtouBlocked blocked;
        tcsetattr(STDIN_FILENO, TCSANOW, &drawing);
        writeAll(kEnter, sizeof kEnter - 1);
    }
    entered = 1;
    redrawRequest = 1;
    errno = savedErrno;
}

int indexOf(int signal) {
    for (int i = 0; i < 3; ++i) {
        if (kEndSignals[i] == signal) return i;
    }
    return 0;
}

// SIGINT, SIGTERM, SIGHUP: restore, then let the signal do what it did before (normally end
// the process, so that the parent sees the signal as the cause).
void onEndSignal(int signal) {
    restoreNow();
    sigaction(signal, &previousEnd[indexOf(signal)], nullptr);
    installed = 0;
    raise(signal);  // delivered when this handler returns and the signal is unblocked
}

// SIGTSTP (Ctrl+Z): give the terminal back to the shell, stop, and take it again on SIGCONT.
void onStop(int) {
    const int savedErrno = errno;
    const bool wasEntered = entered != 0;
    restoreNow();
    struct sigaction mine;
    sigaction(SIGTSTP, &previousStop, &mine);
    raise(SIGTSTP);
    sigset_t stopOnly;
    sigemptyset(&stopOnly);
    sigaddset(&stopOnly, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stopOnly, nullptr);  // the process stops here
    sigaction(SIGTSTP, &mine, nullptr);
    if (wasEntered && inForeground()) enterNow();
    redrawRequest = 1;
    errno = savedErrno;
}

void onContinue(int) {
    redrawRequest = 1;
}

void onResize(int) {
    redrawRequest = 1;
}

void install(int signal, void (*handler)(int), struct sigaction* previous) {
    sigaction(signal, nullptr, previous);
    if (previous->sa_handler == SIG_IGN) return;  // e.g. SIGHUP under nohup stays ignored
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

void uninstall(int signal, const struct sigaction* previous) {
    sigaction(signal, previous, nullptr);
}

}  // namespace

bool enter(std::string& why) {
    if (installed) return true;
    if (tcgetattr(STDIN_FILENO, &saved) != 0) {
        why = std::string("cannot read the terminal's mode: ") + std::strerror(errno);
        return false;
    }
    drawing = saved;
    drawing.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    drawing.c_cc[VMIN] = 1;
    drawing.c_cc[VTIME] = 0;

    for (int i = 0; i < 3; ++i)
        install(kEndSignals[i], onEndSignal, &previousEnd[i]);
    install(SIGTSTP, onStop, &previousStop);
    install(SIGCONT, onContinue, &previousCont);
    install(SIGWINCH, onResize, &previousWinch);
    installed = 1;
    if (!exitHookRegistered) {
        exitHookRegistered = true;
        std::atexit(leave);
    }
    if (tcsetattr(STDIN_FILENO, TCSANOW, &drawing) != 0) {
        why = std::string("cannot set the terminal's mode: ") + std::strerror(errno);
        leave();
        return false;
    }
    writeAll(kEnter, sizeof kEnter - 1);
    entered = 1;
    redrawRequest = 1;
    return true;
}

void leave() {
    if (!installed) return;
    restoreNow();
    for (int i = 0; i < 3; ++i)
        uninstall(kEndSignals[i], &previousEnd[i]);
    uninstall(SIGTSTP, &previousStop);
    uninstall(SIGCONT, &previousCont);
    uninstall(SIGWINCH, &previousWinch);
    installed = 0;
}

bool readyToDraw() {
    if (!installed) return false;
    if (!inForeground()) return false;
    if (!entered) enterNow();
    return true;
}

bool takeRedrawRequest() {
    if (!redrawRequest) return false;
    redrawRequest = 0;
    return true;
}

}  // namespace pc::terminal
