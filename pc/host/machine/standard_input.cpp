#include "platform.h"

#include <poll.h>
#include <unistd.h>

namespace pc {

bool standardInputReady() {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (poll(&fd, 1, 0) != 1) return false;
    return (fd.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace pc
