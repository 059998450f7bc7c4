// Escape sequences of terminal keys: CSI (ESC [) and SS3 (ESC O) forms.
#include "display/terminal/terminal_keys.h"

#include <optional>
#include <string_view>

namespace pc {
namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr size_t kLongestSequence = 32;  // longer is no key: dropped

// The key of a final letter, in ESC [ 1 ; m X and ESC O X.
std::optional<BiosKey> keyOfLetter(char letter) {
    switch (letter) {
        case 'A':
            return keys::kUp;
        case 'B':
            return keys::kDown;
        case 'C':
            return keys::kRight;
        case 'D':
            return keys::kLeft;
        case 'H':
            return keys::kHome;
        case 'F':
            return keys::kEnd;
        case 'P':
            return keys::function(1);
        case 'Q':
            return keys::function(2);
        case 'R':
            return keys::function(3);
        case 'S':
            return keys::function(4);
        default:
            return std::nullopt;
    }
}

// The key of ESC [ n ~ (VT220 editing and function keys).
std::optional<BiosKey> keyOfNumber(int n) {
    switch (n) {
        case 1:
        case 7:
            return keys::kHome;
        case 2:
            return keys::kIns;
        case 3:
            return keys::kDel;
        case 4:
        case 8:
            return keys::kEnd;
        case 5:
            return keys::kPgUp;
        case 6:
            return keys::kPgDn;
        default:
            break;
    }
    if (n >= 11 && n <= 15) return keys::function(n - 10);  // F1 ... F5
    if (n >= 17 && n <= 21) return keys::function(n - 11);  // F6 ... F10
    return std::nullopt;
}

}  // namespace

void TerminalKeys::feed(uint8_t byte, std::vector<BiosKey>& out) {
    if (sequence_.empty()) {
        if (byte == kEsc) {
            sequence_ += static_cast<char>(byte);
        } else {
            out.push_back(keyForByte(byte));
        }
        return;
    }
    if (sequence_.size() == 1) {  // after ESC
        if (byte == '[' || byte == 'O') {
            sequence_ += static_cast<char>(byte);
            return;
        }
        sequence_.clear();
        if (byte == kEsc) {  // Esc pressed twice
            out.push_back(keys::kEsc);
            sequence_ += static_cast<char>(byte);
        } else if (const auto alt = altKey(static_cast<char>(byte))) {
            out.push_back(*alt);
        } else {
            out.push_back(keys::kEsc);
            out.push_back(keyForByte(byte));
        }
        return;
    }
    sequence_ += static_cast<char>(byte);
    if (sequence_ == "\x1b[[") return;  // the Linux console's ESC [ [ A ... E
    if (sequence_[1] == 'O') {          // ESC O X: one final byte
        if (const auto key = keyOfLetter(static_cast<char>(byte))) out.push_back(*key);
        sequence_.clear();
        return;
    }
    // ESC [ then parameter and intermediate bytes 20h ... 3Fh, and a final byte 40h ... 7Eh.
    // ESC [ [ A ... E are the Linux console's F1 ... F5.
    const bool linuxFunction = sequence_.size() == 4 && sequence_[2] == '[';
    if (linuxFunction || byte >= 0x40) {
        finishControlSequence(out);
        sequence_.clear();
    } else if (byte < 0x20 || sequence_.size() > kLongestSequence) {
        sequence_.clear();
    }
}

void TerminalKeys::finishControlSequence(std::vector<BiosKey>& out) {
    const std::string_view body = std::string_view(sequence_).substr(2);
    const char final = body.back();
    if (body.size() == 2 && body[0] == '[') {
        if (final >= 'A' && final <= 'E') out.push_back(keys::function(final - 'A' + 1));
        return;
    }
    // The first parameter, up to ';' (the second, the modifiers, is left out).
    int first = 0;
    size_t at = 0;
    for (; at + 1 < body.size() && body[at] >= '0' && body[at] <= '9'; ++at)
        first = first * 10 + (body[at] - '0');
    const bool plain = at + 1 == body.size() || body[at] == ';';
    if (!plain) return;  // private forms (ESC [ ? ..., ESC [ > ...): replies, not keys
    if (final == '~') {
        if (const auto key = keyOfNumber(first)) out.push_back(*key);
        return;
    }
    // ESC [ A and ESC [ 1 ; 5 A; R is left out, which a cursor position reply also ends with.
    if (final != 'R' && (first == 0 || first == 1)) {
        if (const auto key = keyOfLetter(final)) out.push_back(*key);
    }
}

void TerminalKeys::flush(std::vector<BiosKey>& out) {
    if (sequence_.empty()) return;
    out.push_back(keys::kEsc);
    for (size_t i = 1; i < sequence_.size(); ++i)
        out.push_back(keyForByte(static_cast<uint8_t>(sequence_[i])));
    sequence_.clear();
}

}  // namespace pc
