// Keys as the BIOS keyboard service (INT 16h) gives them: a scan code and an ASCII code.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pc {

// One keystroke as the BIOS keeps it in its buffer: AH = scan code, AL = ASCII code (0 for keys
// without one: arrows, Home, End, PgUp, PgDn, Ins, Del, F1 ... F10).
struct BiosKey {
    uint8_t scan = 0;
    uint8_t ascii = 0;
    // The word INT 16h AH=00h returns in AX.
    constexpr uint16_t word() const { return static_cast<uint16_t>(scan << 8 | ascii); }
    friend bool operator==(const BiosKey&, const BiosKey&) = default;
};

namespace keys {
inline constexpr BiosKey kEsc{0x01, 27};
inline constexpr BiosKey kBackspace{0x0E, 8};
inline constexpr BiosKey kTab{0x0F, 9};
inline constexpr BiosKey kEnter{0x1C, 13};
inline constexpr BiosKey kSpace{0x39, ' '};
inline constexpr BiosKey kHome{0x47, 0};
inline constexpr BiosKey kUp{0x48, 0};
inline constexpr BiosKey kPgUp{0x49, 0};
inline constexpr BiosKey kLeft{0x4B, 0};
inline constexpr BiosKey kRight{0x4D, 0};
inline constexpr BiosKey kEnd{0x4F, 0};
inline constexpr BiosKey kDown{0x50, 0};
inline constexpr BiosKey kPgDn{0x51, 0};
inline constexpr BiosKey kIns{0x52, 0};
inline constexpr BiosKey kDel{0x53, 0};
// F1 ... F10 are scan codes 3Bh ... 44h.
constexpr BiosKey function(int n) {
    return {static_cast<uint8_t>(0x3A + n), 0};
}
}  // namespace keys

// The key that types printable ASCII character c (space ... ~) on a US keyboard, shifted or
// not; nothing for other bytes.
std::optional<BiosKey> keyForCharacter(char c);

// The key of the US keyboard that types `plain` without Shift, pressed with or without Shift:
// '1' with Shift is '!', 'a' is 'A'; nothing for a character no key types unshifted.
std::optional<BiosKey> keyForKeyCap(char plain, bool shift);

// Ctrl+letter (either case): ASCII 1 ... 26 with the letter's scan code; nothing for others.
std::optional<BiosKey> controlKey(char letter);

// Alt+letter or Alt+digit: no ASCII code, the key's scan code; nothing for others.
std::optional<BiosKey> altKey(char c);

// A key by its name: Enter Esc Space Tab Backspace Up Down Left Right Home End PgUp PgDn Ins Del
// F1 ... F10, in any case; nothing for other names.
std::optional<BiosKey> keyForName(std::string_view name);

// A byte of a keyboard stream (a pipe, a terminal in raw mode) as the key that types it:
// printable characters as themselves, CR and LF as Enter, BS and DEL as Backspace, HT as Tab,
// ESC as Esc, the other control bytes as Ctrl+letter, bytes above 7Fh as that ASCII code with no
// scan code (as Alt and the numeric keypad type them).
BiosKey keyForByte(uint8_t byte);

}  // namespace pc
