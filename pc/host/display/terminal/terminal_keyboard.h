// The keys of a terminal display: the bytes the program takes from the terminal, decoded into
// BIOS keys, with an Escape alone told from the start of a key's sequence by a pause.
#pragma once

#include <chrono>
#include <vector>

#include "display/terminal/terminal_keys.h"
#include "display/terminal/terminal_probe.h"
#include "machine/bios_key.h"

namespace pc {

class TerminalKeyboard {
  public:
    // A sequence's bytes arrive together; an ESC followed by nothing for this long is Esc.
    static constexpr std::chrono::milliseconds kEscapeAlone{50};

    void take(QueriedInput& input, std::vector<BiosKey>& out) {
        const auto now = std::chrono::steady_clock::now();
        const std::string bytes = input.takeKeyBytes();
        for (const char byte : bytes)
            decoder_.feed(static_cast<uint8_t>(byte), out);
        if (!bytes.empty()) {
            lastByte_ = now;
        } else if (decoder_.pending() && now - lastByte_ >= kEscapeAlone) {
            decoder_.flush(out);
        }
    }
    // An escape sequence is begun: a key is on its way.
    bool pending() const { return decoder_.pending(); }

  private:
    TerminalKeys decoder_;
    std::chrono::steady_clock::time_point lastByte_{};
};

}  // namespace pc
