// VGAFX_KEYS: the list parsed into BIOS keys, typed into the buffer when due.
#include "machine/key_script.h"

#include <algorithm>
#include <utility>

namespace pc {

ParsedKeys parseKeyList(std::string_view text) {
    ParsedKeys parsed;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        // For the last word find() gives npos, which min() cuts to the text's length: in "a Enter"
        // the second word runs from 2 to 7.
        const size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        at = end;
        // One character keeps its case, 'a' or 'A'; a space separates words, so that key must be
        // written as its name.
        std::optional<BiosKey> key = word.size() == 1 ? keyForCharacter(word[0]) : keyForName(word);
        if (key) {
            parsed.keys.push_back(*key);
        } else {
            parsed.unknown.emplace_back(word);
        }
    }
    return parsed;
}

KeyScript::KeyScript(std::vector<BiosKey> keys, std::optional<uint64_t> after)
    : pending_(keys.begin(), keys.end()), after_(after.value_or(0)), active_(true) {
    if (after && keys.empty()) pending_.push_back(keys::kEsc);
}

void KeyScript::type(uint64_t polls, KeyBuffer& buffer) {
    if (!active_ || polls < after_) return;
    // Set even when nothing is pending, since usedUp() needs it.
    started_ = true;
    // A key leaves the queue only once the buffer has accepted it; a refused one waits for a later
    // poll.
    while (!pending_.empty() && buffer.push(pending_.front()))
        pending_.pop_front();
}

}  // namespace pc
