/*
 * Polls descriptor 0 with a zero timeout before touching it, so a read is made only once input is
 * reported.
 */
#include "platform.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace pc {

bool standardInputReady() {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (poll(&fd, 1, 0) != 1) return false;
    return (fd.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

size_t readStandardInput(uint8_t* into, size_t most, bool& atEnd) {
    if (most == 0) return 0;
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (poll(&fd, 1, 0) != 1) return 0;
    // Bytes still waiting are read first, so a hang-up counts as the end only once POLLIN is gone.
    if ((fd.revents & POLLIN) == 0) {
        atEnd = (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
        return 0;
    }
    const ssize_t n = ::read(STDIN_FILENO, into, most);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
    if (n <= 0) {
        atEnd = true;
        return 0;
    }
    return static_cast<size_t>(n);
}

}  // namespace pc
