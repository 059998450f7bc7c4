// Completing a recording when a signal ends the program: POSIX handlers that run only
// async-signal-safe calls on values set up beforehand.
#include "platform.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace pc::recording_signals {
namespace {

constexpr int kSlots = 65;

// Signals whose default action does not end the process, and those no handler can catch.
bool neverEnds(int signal) {
    return signal == SIGKILL || signal == SIGSTOP || signal == SIGTSTP || signal == SIGTTIN ||
           signal == SIGTTOU || signal == SIGCONT || signal == SIGCHLD || signal == SIGURG ||
           signal == SIGWINCH;
}

int lastSignal() {
    return SIGRTMAX < kSlots ? SIGRTMAX : kSlots - 1;
}

bool byDefault[kSlots];
bool installed[kSlots];
struct sigaction previous[kSlots];

volatile sig_atomic_t armed = 0;
pid_t armedIn = 0;  // a child forked since (a display's helper) must not touch the file
const ScreenFileTarget* file = nullptr;
std::atomic<int64_t> wholeEnd{0};
static_assert(std::atomic<int64_t>::is_always_lock_free, "read in a signal handler");
bool quickExitHooked = false;

// Async-signal-safe: the trailer after the last whole frame, and the file in place.
void completeNow() {
    if (armed == 0 || getpid() != armedIn) return;
    armed = 0;
    const int fd = file->fd;
    static const char kTrailer = ';';
    if (file->ownFile) {
        const int64_t end = wholeEnd.load();
        if (pwrite(fd, &kTrailer, 1, end) == 1) {
            if (ftruncate(fd, end + 1) != 0) {
                // The trailer is in place; a longer file only carries bytes after it.
            }
        }
    } else if (write(fd, &kTrailer, 1) != 1) {
        // A stream that takes nothing more keeps what it had.
    }
    commitScreenFile(*file);
}

void onSignal(int signal, siginfo_t* info, void* context) {
    // Whatever came since noteDefaults (the terminal's restore) goes first. It puts the default
    // action back and raises the signal, which this handler's mask holds until it returns.
    const struct sigaction before = previous[signal];
    sigaction(signal, &before, nullptr);
    installed[signal] = false;
    if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        if ((before.sa_flags & SA_SIGINFO) != 0) {
            before.sa_sigaction(signal, info, context);
        } else {
            before.sa_handler(signal);
        }
    }
    completeNow();
    if (before.sa_handler == SIG_DFL) raise(signal);  // delivered as this handler returns
}

void onQuickExit() {
    completeNow();
}

}  // namespace

void noteDefaults() {
    for (int signal = 1; signal <= lastSignal(); ++signal) {
        struct sigaction current {};
        byDefault[signal] = !neverEnds(signal) && sigaction(signal, nullptr, &current) == 0 &&
                            current.sa_handler == SIG_DFL && (current.sa_flags & SA_SIGINFO) == 0;
    }
}

void arm(const ScreenFileTarget& target) {
    file = &target;
    armedIn = getpid();
    wholeEnd.store(0);
    armed = 1;
    if (!quickExitHooked) quickExitHooked = at_quick_exit(onQuickExit) == 0;
    struct sigaction action {};
    action.sa_sigaction = onSignal;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
    for (int signal = 1; signal <= lastSignal(); ++signal) {
        installed[signal] = byDefault[signal] && sigaction(signal, &action, &previous[signal]) == 0;
    }
}

void setEnd(int64_t end) {
    wholeEnd.store(end);
}

void disarm() {
    armed = 0;
    for (int signal = 1; signal <= lastSignal(); ++signal) {
        // Put back only where the handler is still this one, so that one the program set since
        // stays.
        struct sigaction current {};
        if (installed[signal] && sigaction(signal, nullptr, &current) == 0 &&
            (current.sa_flags & SA_SIGINFO) != 0 && current.sa_sigaction == onSignal) {
            sigaction(signal, &previous[signal], nullptr);
        }
        installed[signal] = false;
    }
}

int commitAndDisarm(const ScreenFileTarget& target) {
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    int error = syncScreenFile(target);
    if (error == 0) error = commitScreenFile(target);
    disarm();
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return error;
}

}  // namespace pc::recording_signals
