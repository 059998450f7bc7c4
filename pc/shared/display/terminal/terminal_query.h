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

}  // namespace pc
