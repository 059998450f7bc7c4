// The process on a POSIX host: its guard against the faults a shell can hand it, its name and
// environment, standard input as the keyboard sees it, and waiting.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <thread>

#include "files/exit_status.h"
#include "platform.h"
#include "settings/settings.h"

namespace pc {

void prepareProcess() {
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
    installExitStatusHook();
}

std::string fileNameFault(std::string_view) {
    return {};  // a POSIX file name takes every byte but the slash and NUL
}

void dropUnsupportedSettings(Settings&) {
    // The host honours every setting.
}

bool standardInputIsTerminal() {
    return isatty(STDIN_FILENO) == 1;
}

void sleepUntil(Clock::time_point due) {
    std::this_thread::sleep_until(due);
}

void letSurroundingsRun() {
    // The host's displays and its terminal run beside the program: nothing waits for a turn.
}

std::chrono::nanoseconds pacedPollCatchUp() {
    return std::chrono::nanoseconds{0};  // a sleep here ends when it should
}

}  // namespace pc
