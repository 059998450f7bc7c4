/*
 * Writes a buffer piece by piece, sleeping in poll while the descriptor has no room, and returns
 * without a report at the deadline or on an error.
 */
#include "display/terminal/write_until.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace pc::terminal {

long nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1'000'000L;
}

void writeUntil(int fd, const char* bytes, size_t length, long deadline) {
    while (length > 0) {
        const ssize_t n = ::write(fd, bytes, length);
        if (n > 0) {
            bytes += n;
            length -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const long left = deadline - nowMs();
            // Worked out anew on each pass, so repeated waits share one deadline; a negative
            // timeout would make poll wait without limit.
            if (left <= 0) return;
            pollfd p{fd, POLLOUT, 0};
            if (poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) return;
            continue;
        }
        return;
    }
}

}  // namespace pc::terminal
