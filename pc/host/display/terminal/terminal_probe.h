// Asking the terminal on standard input and output what it draws, and reading the replies that
// come late, with POSIX calls.
#pragma once

#include <chrono>
#include <string_view>

#include "display/terminal/terminal_choice.h"
#include "display/terminal/terminal_query.h"

namespace pc {

// Standard input of a terminal display after the queries. A key typed while they were answered
// counts; when the wait gave up before the device attributes came (a slow link), replies that
// arrive later are read and taken, not counted as keys, for up to kLateRepliesSeconds.
class QueriedInput {
  public:
    static constexpr int kLateRepliesSeconds = 5;
    QueriedInput(bool keyTyped, bool repliesPending);
    // True once a key is waiting, as standardInputReady() is otherwise.
    bool keyWaiting();

  private:
    ReplyReader late_;
    bool keyTyped_;
    bool pending_;
    std::chrono::steady_clock::time_point until_;
};

// Writes the burst to `output` and reads the replies from `input` until the device attributes
// arrive or `timeoutMilliseconds` have passed. The terminal must already be in a mode without
// echo or line editing.
ReplyReader queryTerminal(int input, int output, int timeoutMilliseconds);

// Queries the terminal on standard input and output (unless inside tmux, which answers for itself
// without pixels, or `forced` is "blocks") and chooses. Says on standard error, once, what was
// chosen, and why a forced choice could not be taken.
TerminalChoice chooseTerminalGraphics(std::string_view forced);

}  // namespace pc
