// VGAFX_KEYS and VGAFX_KEY_AFTER: keys typed by a script instead of a person.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/bios_key.h"
#include "machine/key_buffer.h"

namespace pc {

// What a VGAFX_KEYS list gave: its keys in order, and the words that name no key.
struct ParsedKeys {
    std::vector<BiosKey> keys;
    std::vector<std::string> unknown;
};

// Parses a list of keys separated by spaces: a single character stands for itself, a longer word
// is a key's name (see keyForName). A word that is neither is left out and noted in `unknown`.
ParsedKeys parseKeyList(std::string_view text);

// The keys a script types, and when: from the first poll, or from poll `after` on. They are typed
// as a fast typist would, as fast as the buffer takes them, so a script longer than the buffer's
// 15 keys loses none. VGAFX_KEY_AFTER without VGAFX_KEYS types Esc.
class KeyScript {
  public:
    KeyScript() = default;  // no script: nothing is ever typed
    KeyScript(std::vector<BiosKey> keys, std::optional<uint64_t> after);

    // Whether there is a script at all; a scripted run ignores the keys of a person.
    bool active() const { return active_; }
    // Whether poll number `polls` (counted from 1) has keys to type: inline, since it is asked at
    // every poll of a scripted run (VGAFX_KEY_AFTER is how the benchmarks run the demo).
    bool due(uint64_t polls) const {
        return active_ && polls >= after_ && (!started_ || !pending_.empty());
    }
    // At poll number `polls`: types what is due and fits into the buffer.
    void type(uint64_t polls, KeyBuffer& buffer);
    // True while keys are still to come: before their poll, or while the buffer was full.
    bool pending() const { return active_ && (!started_ || !pending_.empty()); }
    // True once every key of the script is in the buffer: none will come from it any more.
    bool usedUp() const { return active_ && started_ && pending_.empty(); }

  private:
    std::deque<BiosKey> pending_;
    uint64_t after_ = 0;
    bool active_ = false;
    bool started_ = false;
};

}  // namespace pc
