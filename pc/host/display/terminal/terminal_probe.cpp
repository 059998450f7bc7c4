/*
 * Finds out which pixel graphics the terminal can draw, by writing a burst of queries and parsing
 * what comes back on the same input the user types on. chooseTerminalGraphics runs queryTerminal
 * while QuietTerminal holds the mode, then hands on the ReplyReader inside the TerminalChoice,
 * with a flag for replies still due. A QueriedInput carries on from such a reader, so that a reply
 * split by the time limit is completed instead of being taken for typing. While its window is
 * open, input goes through that reader; once it closes, standard input is read directly.
 */
#include "display/terminal/terminal_probe.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>

#include "display/terminal/quiet_terminal.h"
#include "display/terminal/terminal_pixels_layout.h"
#include "platform.h"
#include "settings/report.h"

namespace pc {
namespace {

// Whole pixels per cell, the remainder dropped: 1925 pixels over 240 columns give 8. Fewer pixels
// than columns or rows give 0 and so false; the outputs may have been written by then, so a caller
// must replace them on false.
bool cellSizeFromKernel(int& width, int& height) {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0 ||
        size.ws_xpixel == 0 || size.ws_ypixel == 0) {
        return false;
    }
    width = size.ws_xpixel / size.ws_col;
    height = size.ws_ypixel / size.ws_row;
    return width > 0 && height > 0;
}

}  // namespace

// The late window is counted from this construction, not from when the queries were written.
QueriedInput::QueriedInput(const ReplyReader& soFar, bool repliesPending)
    : late_(soFar),
      pending_(repliesPending),
      until_(Clock::now() + std::chrono::seconds(kLateRepliesSeconds)),
      lastByte_(Clock::now()) {
    if (!pending_) late_.finish();  // no reply will come: what is held is keys
    keyTyped_ = !late_.keys().empty();
}

void QueriedInput::closeWindow() {
    pending_ = false;
    late_.finish();  // what is held (an Escape typed alone, a reply never ended) is keys after all
    keyTyped_ = keyTyped_ || !late_.keys().empty();
}

// True also covers a wait that ran out or was interrupted with nothing read, so a caller learns of
// new keys from the reader, not from this result.
bool QueriedInput::readSome(int waitMilliseconds) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&fd, 1, waitMilliseconds);
    if (ready < 0) return errno == EINTR;
    if (ready == 0) return true;
    char buffer[512];
    // A hangup or error without POLLIN skips the read and counts as the input's end.
    const ssize_t n =
        (fd.revents & POLLIN) != 0 ? ::read(STDIN_FILENO, buffer, sizeof buffer) : ssize_t{0};
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    if (n <= 0) return false;
    late_.feed(std::string_view(buffer, static_cast<size_t>(n)));
    lastByte_ = Clock::now();
    keyTyped_ = keyTyped_ || !late_.keys().empty();
    if (late_.done()) pending_ = false;
    return true;
}

bool QueriedInput::keyWaiting() {
    if (keyTyped_) return true;
    if (pending_) {
        const Clock::time_point now = Clock::now();
        // A half-received reply keeps the window open past its time: with the last byte 200 ms ago
        // it stays open, at 500 ms it closes and the held bytes become keys.
        const bool replyArriving =
            late_.holding() && now - lastByte_ < std::chrono::milliseconds(kReplyGapMilliseconds);
        if (now >= until_ && !replyArriving) {
            closeWindow();
            if (keyTyped_) return true;
        }
    }
    if (!pending_) return standardInputReady();
    if (!readSome(0)) {  // at its end or broken: that is a key, as it always is
        pending_ = false;
        return standardInputReady();
    }
    return keyTyped_;
}

std::string QueriedInput::takeKeyBytes() {
    keyWaiting();  // closes the window of late replies when its time is up
    std::string bytes;
    if (pending_) {
        // At the input's end the held bytes become keys at once, and are picked up by the insert
        // below in this same call.
        if (!readSome(0)) closeWindow();
    } else {
        char buffer[64];
        // With nothing ready the size is 0, so the read cannot block.
        const ssize_t n = ::read(STDIN_FILENO, buffer, standardInputReady() ? sizeof buffer : 0);
        if (n > 0) bytes.assign(buffer, static_cast<size_t>(n));
    }
    // Keys read along with the replies were typed earlier, so they go in front. The reader's keys
    // are not shortened, only taken_ moves: with "abc" held and taken_ at 1, "bc" is handed out
    // and taken_ becomes 3.
    bytes.insert(0, late_.keys().substr(taken_));
    taken_ = late_.keys().size();
    keyTyped_ = false;
    return bytes;
}

void QueriedInput::drainBeforeLeaving() {
    // With 300 ms of the late window left the wait is 300 ms, not the full kDrainMilliseconds. The
    // end is fixed before the loop, so input that trickles in cannot prolong it.
    const Clock::time_point end =
        std::min(until_, Clock::now() + std::chrono::milliseconds(kDrainMilliseconds));
    while (pending_) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0 || !readSome(static_cast<int>(left.count()))) break;
    }
    // Turns what is still held into keys, so that keysRead() includes it.
    if (pending_) closeWindow();
}

// The time limit starts once the whole burst is written. The reader is finished only where no more
// input can come (failed write, error, end of input); on a timeout it is left unfinished, so a
// partial reply can still be completed.
ReplyReader queryTerminal(int input, int output, int timeoutMilliseconds) {
    ReplyReader reader;
    const char* bytes = kTerminalQueries.data();
    size_t left = kTerminalQueries.size();
    while (left > 0) {
        const ssize_t n = ::write(output, bytes, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            reader.finish();
            return reader;
        }
        bytes += n;
        left -= static_cast<size_t>(n);
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    while (!reader.done()) {
        const auto wait =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (wait.count() <= 0) break;  // a reply cut here stays held for the late reader
        pollfd fd{input, POLLIN, 0};
        const int ready = poll(&fd, 1, static_cast<int>(wait.count()));
        // The remaining time is worked out again on each pass, so interruptions do not extend the
        // deadline.
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) break;
        if (ready < 0 || (fd.revents & POLLIN) == 0) {
            reader.finish();
            break;
        }
        char buffer[512];
        const ssize_t n = ::read(input, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {  // the input's end: nothing more will come
            reader.finish();
            break;
        }
        reader.feed(std::string_view(buffer, static_cast<size_t>(n)));
    }
    return reader;
}

TerminalChoice chooseTerminalGraphics(std::optional<TerminalGraphics> forced) {
    TerminalChoice choice;
    const char* tmux = std::getenv("TMUX");
    const bool insideTmux = tmux != nullptr && *tmux != '\0';
    std::string reason;
    if (forced == TerminalGraphics::kBlocks) {
        reason = "as VGAFX_TERMINAL asks";
    } else if (insideTmux && !forced) {
        // Only an unforced choice stops here: a forced kitty or sixel is still put to the terminal
        // inside tmux.
        reason = "inside tmux, which shows no pixels of its own";
    } else {
        ReplyReader replies;
        {
            // The inner scope ends before anything is reported, so the messages below are printed
            // with the terminal's mode restored and the blocked signals let through.
            const QuietTerminal quiet;
            if (quiet.ready()) {
                replies = queryTerminal(STDIN_FILENO, STDOUT_FILENO, kReplyTimeoutMilliseconds);
            }
        }
        const TerminalAnswers& a = replies.answers();
        choice.colourRegisters = a.colourRegisters;
        // The limits count only as a pair: a width without a height is dropped and both take the
        // assumed size.
        const bool limitKnown = a.sixelMaxWidth > 0 && a.sixelMaxHeight > 0;
        choice.sixelMaxWidth = limitKnown ? a.sixelMaxWidth : kAssumedSixelMaxSize;
        choice.sixelMaxHeight = limitKnown ? a.sixelMaxHeight : kAssumedSixelMaxSize;
        choice.repliesPending = !a.attributesSeen;
        choice.replies = replies;
        // The kernel's figures take precedence; the terminal's own answer replaces both values
        // when they are unusable.
        if (!cellSizeFromKernel(choice.cellWidth, choice.cellHeight)) {
            choice.cellWidth = a.cellWidth;
            choice.cellHeight = a.cellHeight;
        }
        // A cell larger than any screen's is a terminal's mistake (or a hostile one): no
        // picture is placed by it.
        const bool cellSizePlausible =
            choice.cellWidth <= kLargestCellWidth && choice.cellHeight <= kLargestCellHeight;
        const bool cellSizeKnown =
            choice.cellWidth > 0 && choice.cellHeight > 0 && cellSizePlausible;
        std::string why;
        choice.graphics = chooseGraphics(a, cellSizeKnown, forced, why);
        if (!why.empty()) {
            // Dereferencing forced relies on chooseGraphics filling `why` only for a forced
            // choice.
            reportProblem("VGAFX_TERMINAL=" + quotedValue(graphicsName(*forced)) +
                          " cannot be honoured here (" + why +
                          "); choosing by what the terminal answers");
        }
        // Tested first, so an implausible cell size is the reason given even when the device
        // attributes never came.
        if (!cellSizePlausible) {
            reason = "as the terminal reported a cell of " + std::to_string(choice.cellWidth) +
                     " x " + std::to_string(choice.cellHeight) +
                     " pixels, larger than any screen's (at most " +
                     std::to_string(kLargestCellWidth) + " x " +
                     std::to_string(kLargestCellHeight) + ")";
        } else if (!a.attributesSeen) {
            reason = "the terminal did not answer within half a second";
        } else if (choice.graphics == TerminalGraphics::kBlocks) {
            reason = "the terminal answered without pixel graphics";
        } else {
            reason = "as the terminal answered";
        }
        // Comes last to override the reasons above: a forced choice that was honoured is reported
        // as such even if the terminal timed out, but an implausible cell size keeps its own
        // message.
        if (forced && why.empty() && cellSizePlausible) reason = "as VGAFX_TERMINAL asks";
    }
    reportProblem(std::string("terminal display: ") +
                  (choice.graphics == TerminalGraphics::kKitty   ? "kitty graphics"
                   : choice.graphics == TerminalGraphics::kSixel ? "sixel"
                                                                 : "half blocks") +
                  ", " + reason);
    return choice;
}

}  // namespace pc
