// The bytes a terminal sends for keys, turned into BIOS keys: plain bytes as keyForByte reads
// them, and the escape sequences of the arrows, Home, End, PgUp, PgDn, Ins, Del and F1 ... F10
// (with or without modifiers, in the forms xterm, VT220 and the Linux console use). ESC and a
// letter is Alt and that letter. Other sequences (a terminal's replies, focus and mouse reports)
// are dropped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/bios_key.h"

namespace pc {

class TerminalKeys {
  public:
    // One byte from the terminal; the keys it completes are added to `out`.
    void feed(uint8_t byte, std::vector<BiosKey>& out);
    // No more bytes came for a while: a sequence begun is what its bytes type alone (a lone ESC
    // is the Esc key).
    void flush(std::vector<BiosKey>& out);
    // True while a sequence is begun and not complete.
    bool pending() const { return !sequence_.empty(); }

  private:
    void finishControlSequence(std::vector<BiosKey>& out);
    std::string sequence_;  // from its ESC on
};

}  // namespace pc
