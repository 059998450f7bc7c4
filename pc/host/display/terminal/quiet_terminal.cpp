#include "display/terminal/quiet_terminal.h"

#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace pc {
namespace {

// Faults come from an instruction and cannot be held back; SIGABRT is unblocked by abort().
constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT};
// Signals that neither end the program by default nor may be held back: SIGTTOU and SIGTTIN stop
// a program in the background before it changes the terminal, as they should.
constexpr int kLeftAlone[] = {SIGTTOU, SIGTTIN, SIGCONT, SIGCHLD, SIGWINCH, SIGURG};

termios saved;
volatile sig_atomic_t restoreOnFault = 0;
struct sigaction previousFault[sizeof kFaults / sizeof kFaults[0]];

void onFault(int signal) {
    if (restoreOnFault) {
        const int savedErrno = errno;
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        errno = savedErrno;
    }
    // Delivered again as the program had it, once this returns (a fault happens again).
    for (size_t i = 0; i < sizeof kFaults / sizeof kFaults[0]; ++i) {
        if (kFaults[i] == signal) sigaction(signal, &previousFault[i], nullptr);
    }
    raise(signal);
}

}  // namespace

QuietTerminal::QuietTerminal() {
    sigset_t held;
    sigfillset(&held);
    for (const int s : kFaults)
        sigdelset(&held, s);
    for (const int s : kLeftAlone)
        sigdelset(&held, s);
    sigprocmask(SIG_BLOCK, &held, &previousMask_);
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
    struct sigaction action {};
    action.sa_handler = onFault;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < sizeof kFaults / sizeof kFaults[0]; ++i)
        sigaction(kFaults[i], &action, &previousFault[i]);
    handlersSet_ = true;
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    quiet.c_cc[VMIN] = 1;
    quiet.c_cc[VTIME] = 0;
    restoreOnFault = 1;
    changed_ = tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
    if (!changed_) restoreOnFault = 0;
}

QuietTerminal::~QuietTerminal() {
    if (changed_) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    restoreOnFault = 0;
    if (handlersSet_) {
        for (size_t i = 0; i < sizeof kFaults / sizeof kFaults[0]; ++i)
            sigaction(kFaults[i], &previousFault[i], nullptr);
    }
    // Signals that arrived meanwhile are delivered now, with the terminal as it was.
    sigprocmask(SIG_SETMASK, &previousMask_, nullptr);
}

}  // namespace pc
