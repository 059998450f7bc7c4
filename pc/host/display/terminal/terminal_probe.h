// Asking the terminal on standard input and output what it draws, and reading the replies that
// come late, with POSIX calls.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "display/terminal/terminal_choice.h"
#include "display/terminal/terminal_query.h"

namespace pc {

// Standard input of a terminal display after the queries. A key typed while they were answered
// counts; when the wait gave up before the device attributes came (a slow link), replies that
// arrive later are read and taken, not counted as keys, for up to kLateRepliesSeconds, and longer
// while a reply that has begun is still arriving (each part within kReplyGapMilliseconds of the
// last). Bytes held as the start of a reply count as keys only when that window closes.
class QueriedInput {
  public:
    static constexpr int kLateRepliesSeconds = 5;
    static constexpr int kReplyGapMilliseconds = 500;
    // The most a program's end waits for replies still due (drainBeforeLeaving).
    static constexpr int kDrainMilliseconds = 1000;
    // `soFar`: the replies and keys read while the queries were awaited, and what is held.
    QueriedInput(const ReplyReader& soFar, bool repliesPending);
    // True once a key is waiting, as standardInputReady() is otherwise.
    bool keyWaiting();
    // Before the terminal is given back: waits for the replies still due, for at most
    // kDrainMilliseconds and not past the late window, so that they are not left in the input
    // as typed text for the shell. Keys read meanwhile join keysRead().
    void drainBeforeLeaving();
    // The keys read from the input with the replies (and so taken from it), in order, less those
    // the program has taken (takeKeyBytes): what goes back to the shell.
    std::string_view keysRead() const { return std::string_view(late_.keys()).substr(taken_); }
    // The bytes of keys that have arrived and that the program has not taken yet, now taken:
    // those read with the replies, then what is waiting on standard input (read without waiting;
    // while late replies may still come, through the reply reader, so that none is taken for
    // keys). Called only when the program asks which key it was.
    std::string takeKeyBytes();

  private:
    using Clock = std::chrono::steady_clock;
    // Reads what is there within `waitMilliseconds`; false at the input's end or error.
    bool readSome(int waitMilliseconds);
    void closeWindow();

    ReplyReader late_;
    size_t taken_ = 0;  // of late_.keys(), the bytes the program has taken
    bool keyTyped_;
    bool pending_;
    Clock::time_point until_;
    Clock::time_point lastByte_;
};

// Writes the burst to `output` and reads the replies from `input` until the device attributes
// arrive or `timeoutMilliseconds` have passed. The terminal must already be in a mode without
// echo or line editing. A reply cut in two by the time limit stays held, for QueriedInput.
ReplyReader queryTerminal(int input, int output, int timeoutMilliseconds);

// Queries the terminal on standard input and output (unless inside tmux, which answers for itself
// without pixels, or `forced` is half blocks) and chooses. Says on standard error, once, what was
// chosen, and why a forced choice could not be taken.
TerminalChoice chooseTerminalGraphics(std::optional<TerminalGraphics> forced);

}  // namespace pc
