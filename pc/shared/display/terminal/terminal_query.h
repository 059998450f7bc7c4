// What the terminal says it can draw: one burst of queries written before the picture opens, and
// the replies read back from standard input. The replies share standard input with the keys, so
// exactly the replies are taken and every other byte counts as a key.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

// The burst, in the order it is written: the kitty graphics query (a 1 x 1 image that is never
// stored), the number of sixel colour registers, the largest sixel image, the text area and the
// cell in pixels, and the primary device attributes last: every terminal answers that one, and in
// order, so its reply ends the wait.
extern const std::string_view kTerminalQueries;

struct TerminalAnswers {
    bool kittyGraphics = false;  // the kitty query was answered OK
    bool sixel = false;          // the device attributes list 4
    int colourRegisters = 0;     // sixel colour registers, 0 when not answered
    int sixelMaxWidth = 0;       // the largest sixel image in pixels, 0 when not answered
    int sixelMaxHeight = 0;
    int areaWidth = 0;  // text area in pixels, 0 when not answered
    int areaHeight = 0;
    int cellWidth = 0;  // one cell in pixels, 0 when not answered
    int cellHeight = 0;
    bool attributesSeen = false;  // the device attributes arrived: no more replies will come
};

// Splits what arrives on standard input while the replies are awaited into replies and keys.
// Bytes are fed as they arrive; a reply cut in two by the reads is held until the rest comes.
class ReplyReader {
  public:
    void feed(std::string_view bytes);
    // No more bytes will come: whatever is held is keys after all.
    void finish();

    const TerminalAnswers& answers() const { return answers_; }
    // The bytes that were not replies, in order: keys typed while the replies were awaited.
    const std::string& keys() const { return keys_; }
    bool done() const { return answers_.attributesSeen; }
    // Bytes that may still become a reply are held, waiting for the rest.
    bool holding() const { return !held_.empty(); }

  private:
    // How much of held_ from its start is one reply: its length, 0 when it is not a reply,
    // -1 when it could still become one.
    std::ptrdiff_t replyLength() const;
    void take(std::string_view reply);

    std::string held_;
    std::string keys_;
    TerminalAnswers answers_;
};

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
    // The keys read from the input with the replies (and so taken from it), in order.
    const std::string& keysRead() const { return late_.keys(); }

  private:
    using Clock = std::chrono::steady_clock;
    // Reads what is there within `waitMilliseconds`; false at the input's end or error.
    bool readSome(int waitMilliseconds);
    void closeWindow();

    ReplyReader late_;
    bool keyTyped_;
    bool pending_;
    Clock::time_point until_;
    Clock::time_point lastByte_;
};

// Writes the burst to `output` and reads the replies from `input` until the device attributes
// arrive or `timeoutMilliseconds` have passed. The terminal must already be in a mode without
// echo or line editing. A reply cut in two by the time limit stays held, for QueriedInput.
ReplyReader queryTerminal(int input, int output, int timeoutMilliseconds);

}  // namespace pc
