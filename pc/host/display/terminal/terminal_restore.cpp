#include "display/terminal/terminal_restore.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "display/terminal/held_output.h"
#include "display/terminal/write_until.h"

namespace pc::terminal {
namespace {

// Alternate screen on, cursor hidden, screen cleared.
constexpr char kEnter[] = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J";
// CAN ends an escape sequence a signal may have cut short; then synchronized output off, colours
// reset, cursor shown, main screen back.
constexpr char kLeave[] = "\x18\x1b[?2026l\x1b[0m\x1b[?25h\x1b[?1049l";

// setLeaveExtra's bytes.
char leaveExtra[64];
volatile sig_atomic_t leaveExtraLength = 0;

// How long a way out waits for a terminal that takes no output before it gives up on the
// sequences above: a stopped terminal must not keep the program from ending.
constexpr int kLeaveWaitMs = 1000;

// Signals are numbered from 1; SIGRTMAX is below this on every host we build for.
constexpr int kSignalSlots = 128;

termios saved;                        // the mode as enter found it
termios drawing;                      // the mode while the picture is shown
volatile sig_atomic_t installed = 0;  // handlers in place, `saved` valid
volatile sig_atomic_t entered = 0;    // the terminal is in the display's state now
volatile sig_atomic_t redrawRequest = 0;
bool hooksRegistered = false;

// Where the picture is drawn: the terminal opened again with O_NONBLOCK, or standard output
// itself with O_NONBLOCK set while drawing (when the terminal cannot be opened by name).
int output = -1;
bool outputShared = false;
int sharedFlags = 0;  // standard output's file status flags before, when outputShared

struct sigaction previous[kSignalSlots];
bool handled[kSignalSlots];
struct sigaction previousStop, previousCont, previousWinch;
std::terminate_handler previousTerminate = nullptr;

stack_t previousAltStack;
bool ownAltStack = false;
alignas(16) char altStack[64 * 1024];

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

// Blocks every signal while it lives, for the moments when main code changes the terminal's
// state, so that a handler never sees it half changed.
class SignalsBlocked {
  public:
    SignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &previous_);
    }
    ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

  private:
    sigset_t previous_;
};

bool inForeground() {
    const pid_t group = tcgetpgrp(STDIN_FILENO);
    // Not this session's controlling terminal (started under setsid, say): no job control
    // applies, so the terminal is as much ours to draw on as it will ever be.
    if (group == -1) return errno == ENOTTY;
    return group == getpgrp();
}

// All async-signal-safe.
void restoreNow() {
    if (!entered) return;
    const int savedErrno = errno;
    {
        const TtouBlocked blocked;
        // What the terminal has not taken yet is a picture nobody will see; drop it so that the
        // way back gets through at once, and let output flow if it was stopped.
        tcflush(output, TCOFLUSH);
        tcflow(output, TCOON);
        const long deadline = nowMs() + kLeaveWaitMs;
        if (leaveExtraLength > 0) {
            writeUntil(output, kLeave, 1, deadline);  // CAN first, as kLeave has it
            writeUntil(output, leaveExtra, static_cast<size_t>(leaveExtraLength), deadline);
        }
        writeUntil(output, kLeave, sizeof kLeave - 1, deadline);
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        if (outputShared) fcntl(STDOUT_FILENO, F_SETFL, sharedFlags);
    }
    entered = 0;
    releaseOutput(nowMs() + kLeaveWaitMs);
    errno = savedErrno;
}

// The mode while drawing, made from the mode the terminal has now: the one the shell gave this
// program when it got the foreground (at the start, after fg, after Ctrl+Z and fg), which every
// way out puts back. Async-signal-safe.
bool takeMode() {
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return false;
    drawing = saved;
    drawing.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    drawing.c_iflag &= ~static_cast<tcflag_t>(IXON);
    drawing.c_cc[VMIN] = 1;
    drawing.c_cc[VTIME] = 0;
    return true;
}

void enterNow() {
    const int savedErrno = errno;
    {
        const TtouBlocked blocked;
        tcsetattr(STDIN_FILENO, TCSANOW, &drawing);
        tcflow(output, TCOON);
        if (outputShared) fcntl(STDOUT_FILENO, F_SETFL, sharedFlags | O_NONBLOCK);
        writeUntil(output, kEnter, sizeof kEnter - 1, nowMs() + kLeaveWaitMs);
    }
    holdOutput();
    entered = 1;
    redrawRequest = 1;
    errno = savedErrno;
}

// Faults the program cannot go on from. A handler already in place for them (a crash reporter,
// a sanitizer) is called after the terminal is back; for the others a handler the program
// installed itself means it has its own plan, and it is left alone.
bool isFault(int signal) {
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL ||
           signal == SIGABRT || signal == SIGTRAP || signal == SIGSYS;
}

// Signals whose default action does not end the process, and those no handler can catch.
bool neverEnds(int signal) {
    return signal == SIGKILL || signal == SIGSTOP || signal == SIGTSTP || signal == SIGTTIN ||
           signal == SIGTTOU || signal == SIGCONT || signal == SIGCHLD || signal == SIGURG ||
           signal == SIGWINCH;
}

// Every signal that ends the process: restore, then let the signal do what it did before, so
// that the parent sees the signal as the cause and a core is dumped where one is asked for.
void onEndSignal(int signal, siginfo_t* info, void* context) {
    restoreNow();
    const struct sigaction before = previous[signal];
    sigaction(signal, &before, nullptr);
    handled[signal] = false;
    if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        if ((before.sa_flags & SA_SIGINFO) != 0) {
            before.sa_sigaction(signal, info, context);
        } else {
            before.sa_handler(signal);
        }
        return;
    }
    // Delivered with the default action as this handler returns and the signal is unblocked; a
    // fault that came from an instruction would also happen again and be delivered the same way.
    raise(signal);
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
    if (wasEntered && inForeground() && takeMode()) enterNow();
    redrawRequest = 1;
    errno = savedErrno;
}

void onContinue(int) {
    redrawRequest = 1;
}

void onResize(int) {
    redrawRequest = 1;
}

void install(int signal, void (*handler)(int), struct sigaction* before) {
    sigaction(signal, nullptr, before);
    if (before->sa_handler == SIG_IGN) return;  // e.g. SIGHUP under nohup stays ignored
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

void installEndHandlers() {
    struct sigaction action {};
    action.sa_sigaction = onEndSignal;
    sigfillset(&action.sa_mask);  // one restore at a time
    action.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
    const int last = SIGRTMAX < kSignalSlots ? SIGRTMAX : kSignalSlots - 1;
    for (int signal = 1; signal <= last; ++signal) {
        handled[signal] = false;
        if (neverEnds(signal)) continue;
        if (sigaction(signal, nullptr, &previous[signal]) != 0) continue;  // not a signal here
        const bool byDefault =
            previous[signal].sa_handler == SIG_DFL && (previous[signal].sa_flags & SA_SIGINFO) == 0;
        const bool ignored =
            previous[signal].sa_handler == SIG_IGN && (previous[signal].sa_flags & SA_SIGINFO) == 0;
        if (ignored || (!byDefault && !isFault(signal))) continue;
        handled[signal] = sigaction(signal, &action, nullptr) == 0;
    }
}

void uninstallEndHandlers() {
    for (int signal = 1; signal < kSignalSlots; ++signal) {
        if (handled[signal]) sigaction(signal, &previous[signal], nullptr);
        handled[signal] = false;
    }
}

// A stack for the handlers, so that a stack overflow's SIGSEGV still restores the terminal.
void installAltStack() {
    if (sigaltstack(nullptr, &previousAltStack) != 0) return;
    if ((previousAltStack.ss_flags & SS_DISABLE) == 0) return;  // one is in place already
    stack_t mine{};
    mine.ss_sp = altStack;
    mine.ss_size = sizeof altStack;
    ownAltStack = sigaltstack(&mine, nullptr) == 0;
}

void uninstallAltStack() {
    if (!ownAltStack) return;
    sigaltstack(&previousAltStack, nullptr);
    ownAltStack = false;
}

void onTerminate() {
    leave();
    if (previousTerminate != nullptr) previousTerminate();
    std::abort();
}

bool sameTerminal(int a, int b) {
    struct stat sa {};
    struct stat sb {};
    return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && S_ISCHR(sa.st_mode) && S_ISCHR(sb.st_mode) &&
           sa.st_rdev == sb.st_rdev;
}

// The terminal of standard output opened once more, so that O_NONBLOCK is ours alone; standard
// output with O_NONBLOCK (restored on every way out) when it cannot be opened by name.
void openOutput() {
    char name[256];
    const char* candidates[2] = {nullptr, "/proc/self/fd/1"};
    if (ttyname_r(STDOUT_FILENO, name, sizeof name) == 0) candidates[0] = name;
    for (const char* path : candidates) {
        if (path == nullptr) continue;
        const int fd = open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        if (sameTerminal(fd, STDOUT_FILENO)) {
            output = fd;
            outputShared = false;
            return;
        }
        close(fd);
    }
    output = STDOUT_FILENO;
    outputShared = true;
    sharedFlags = fcntl(STDOUT_FILENO, F_GETFL);
    if (sharedFlags < 0) sharedFlags = 0;
}

void closeOutput() {
    if (!outputShared && output >= 0) close(output);
    output = -1;
    outputShared = false;
}

}  // namespace

bool enter(std::string& why) {
    if (installed) return true;
    if (!takeMode()) {
        why = std::string("cannot read the terminal's mode: ") + std::strerror(errno);
        return false;
    }

    std::fflush(stderr);
    const SignalsBlocked blocked;
    openOutput();
    prepareHeldOutput(outputShared);
    installAltStack();
    installEndHandlers();
    install(SIGTSTP, onStop, &previousStop);
    install(SIGCONT, onContinue, &previousCont);
    install(SIGWINCH, onResize, &previousWinch);
    previousTerminate = std::set_terminate(onTerminate);
    installed = 1;
    if (!hooksRegistered) {
        hooksRegistered = true;
        std::atexit(leave);
        std::at_quick_exit(leave);
    }
    // In the background (started with &) the terminal is the shell's: its mode is taken and the
    // picture shown when the program gets the foreground (readyToDraw).
    if (!inForeground()) return true;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &drawing) != 0) {
        why = std::string("cannot set the terminal's mode: ") + std::strerror(errno);
        leave();
        return false;
    }
    enterNow();
    return true;
}

void leave() {
    if (!installed) return;
    // What the program printed, out of the C library's buffers and into the held lines, so that
    // it comes out now, before what the program prints next.
    std::fflush(stdout);
    std::fflush(stderr);
    const SignalsBlocked blocked;
    boundHeldOutput();
    restoreNow();
    uninstallEndHandlers();
    sigaction(SIGTSTP, &previousStop, nullptr);
    sigaction(SIGCONT, &previousCont, nullptr);
    sigaction(SIGWINCH, &previousWinch, nullptr);
    if (std::get_terminate() == onTerminate) std::set_terminate(previousTerminate);
    uninstallAltStack();
    closeHeldOutput();
    closeOutput();
    installed = 0;
}

void giveBack(std::string_view keys) {
    if (!entered) return;
    const SignalsBlocked blocked;
    // In the drawing mode, without echo, so that they appear only when the shell reads them.
    for (const char c : keys.substr(0, 256)) {
        if (ioctl(STDIN_FILENO, TIOCSTI, &c) != 0) return;
    }
}

void setLeaveExtra(std::string_view bytes) {
    leaveExtraLength = 0;
    if (bytes.size() > sizeof leaveExtra) return;
    if (!bytes.empty()) std::memcpy(leaveExtra, bytes.data(), bytes.size());
    leaveExtraLength = static_cast<sig_atomic_t>(bytes.size());
}

int drawingOutput() {
    return entered ? output : -1;
}

bool readyToDraw() {
    if (!installed) return false;
    {
        const SignalsBlocked blocked;
        boundHeldOutput();
    }
    if (!inForeground()) return false;
    if (!entered) {
        const SignalsBlocked blocked;
        if (!takeMode()) return false;
        enterNow();
    }
    return true;
}

bool takeRedrawRequest() {
    if (!redrawRequest) return false;
    redrawRequest = 0;
    return true;
}

}  // namespace pc::terminal
