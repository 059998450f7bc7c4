#include "display/terminal/terminal_output.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "display/terminal/terminal_restore.h"

namespace pc {

std::string& TerminalOutput::nextFrame() {
    bytes_.clear();
    sent_ = 0;
    if (cut_) bytes_ += '\x18';  // CAN: ends an escape sequence the dropped frame left open
    cut_ = false;
    return bytes_;
}

void TerminalOutput::drop() {
    if (busy() && sent_ > 0) cut_ = true;
    bytes_.clear();
    sent_ = 0;
}

bool TerminalOutput::pump() {
    const int fd = terminal::drawingOutput();
    if (fd < 0) return true;  // not ours to draw on now; the bytes wait
    while (busy()) {
        const ssize_t n = ::write(fd, bytes_.data() + sent_, bytes_.size() - sent_);
        if (n > 0) {
            sent_ += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        return false;
    }
    return true;
}

bool TerminalOutput::mayStartFrame(Clock::time_point now) const {
    if (busy() || now < nextFrame_) return false;
    int queued = 0;  // bytes the terminal's driver holds that the terminal has not read yet
    return ioctl(terminal::drawingOutput(), TIOCOUTQ, &queued) != 0 || queued <= 0;
}

void TerminalOutput::frameMade(Clock::time_point start, Clock::time_point end) {
    nextFrame_ = end + (end - start) * (kBudget - 1);
}

}  // namespace pc
