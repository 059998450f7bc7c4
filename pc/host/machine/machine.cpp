#include "machine/machine.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <pc.h>

#include "files/exit_status.h"
#include "machine/machine_setup.h"

namespace pc {

namespace {

// Prepares the process for the faults a user's shell can hand it.
void guardProcess() {
    // A standard stream the parent closed (pixshow >&-) is opened on /dev/null, so that no file or
    // connection this PC opens later takes its number and receives the program's output.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
            if (opened >= 0 && opened != fd) close(opened);  // only when a lower one was taken
        }
    }
    // Output to a closed pipe (pixshow | head -c1) and a file past the size limit fail with EPIPE
    // and EFBIG instead of killing the program: the banner is lost quietly, a screen file is
    // reported. A handler the program installed itself is left alone.
    for (const int sig : {SIGPIPE, SIGXFSZ}) {
        struct sigaction current {};
        if (sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            std::signal(sig, SIG_IGN);
        }
    }
}

}  // namespace

Machine& machine() {
    static Machine m = [] {
        guardProcess();
        installExitStatusHook();
        Machine fresh;
        fresh.settings = readSettings();
        fresh.keyboard.inputIsTerminal = isatty(STDIN_FILENO) == 1;
        setUpMachine(fresh);
        return fresh;
    }();
    return m;
}

}  // namespace pc
