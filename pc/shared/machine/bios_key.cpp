// The scan codes of a US keyboard, and the names and bytes that stand for keys.
#include "machine/bios_key.h"

#include <array>
#include <cctype>

namespace pc {
namespace {

// One key of the main block: its scan code and the characters it types without and with Shift.
struct KeyCap {
    uint8_t scan;
    char plain;
    char shifted;
};

constexpr KeyCap kKeyCaps[] = {
    {0x02, '1', '!'}, {0x03, '2', '@'},  {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},
    {0x07, '6', '^'}, {0x08, '7', '&'},  {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'},
    {0x0C, '-', '_'}, {0x0D, '=', '+'},  {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'},
    {0x13, 'r', 'R'}, {0x14, 't', 'T'},  {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'},  {0x1A, '[', '{'}, {0x1B, ']', '}'}, {0x1E, 'a', 'A'},
    {0x1F, 's', 'S'}, {0x20, 'd', 'D'},  {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'},
    {0x24, 'j', 'J'}, {0x25, 'k', 'K'},  {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'},
    {0x29, '`', '~'}, {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'}, {0x30, 'b', 'B'},  {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'},
    {0x34, '.', '>'}, {0x35, '/', '?'},  {0x39, ' ', ' '},
};

// The scan code of each printable character, 0 where none: built once from the key caps.
constexpr std::array<uint8_t, 128> makeScanOfCharacter() {
    std::array<uint8_t, 128> scan{};
    for (const KeyCap& cap : kKeyCaps) {
        scan[static_cast<uint8_t>(cap.plain)] = cap.scan;
        scan[static_cast<uint8_t>(cap.shifted)] = cap.scan;
    }
    return scan;
}
constexpr std::array<uint8_t, 128> kScanOfCharacter = makeScanOfCharacter();

struct NamedKey {
    std::string_view name;
    BiosKey key;
};

constexpr NamedKey kNamedKeys[] = {
    {"enter", keys::kEnter},
    {"esc", keys::kEsc},
    {"space", keys::kSpace},
    {"tab", keys::kTab},
    {"backspace", keys::kBackspace},
    {"up", keys::kUp},
    {"down", keys::kDown},
    {"left", keys::kLeft},
    {"right", keys::kRight},
    {"home", keys::kHome},
    {"end", keys::kEnd},
    {"pgup", keys::kPgUp},
    {"pgdn", keys::kPgDn},
    {"ins", keys::kIns},
    {"del", keys::kDel},
};

bool sameWithoutCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

}  // namespace

std::optional<BiosKey> keyForCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 128 || kScanOfCharacter[byte] == 0) return std::nullopt;
    return BiosKey{kScanOfCharacter[byte], byte};
}

std::optional<BiosKey> keyForKeyCap(char plain, bool shift) {
    for (const KeyCap& cap : kKeyCaps) {
        if (cap.plain == plain) return keyForCharacter(shift ? cap.shifted : cap.plain);
    }
    return std::nullopt;
}

std::optional<BiosKey> controlKey(char letter) {
    const auto byte = static_cast<unsigned char>(letter);
    if (!std::isalpha(byte)) return std::nullopt;
    const auto lower = static_cast<unsigned char>(std::tolower(byte));
    return BiosKey{kScanOfCharacter[lower], static_cast<uint8_t>(lower - 'a' + 1)};
}

std::optional<BiosKey> altKey(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (!std::isalnum(byte)) return std::nullopt;
    return BiosKey{kScanOfCharacter[static_cast<unsigned char>(std::tolower(byte))], 0};
}

std::optional<BiosKey> keyForName(std::string_view name) {
    for (const NamedKey& named : kNamedKeys) {
        if (sameWithoutCase(name, named.name)) return named.key;
    }
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        const std::string_view digits = name.substr(1);
        if (digits.size() == 1 && digits[0] >= '1' && digits[0] <= '9')
            return keys::function(digits[0] - '0');
        if (digits == "10") return keys::function(10);
    }
    return std::nullopt;
}

BiosKey keyForByte(uint8_t byte) {
    switch (byte) {
        case '\r':
        case '\n':
            return keys::kEnter;
        case 0x08:
        case 0x7F:
            return keys::kBackspace;
        case '\t':
            return keys::kTab;
        case 0x1B:
            return keys::kEsc;
        case 0x00:
            return BiosKey{0x03, 0};  // Ctrl+@, the one key that types NUL
        default:
            break;
    }
    if (byte >= 1 && byte <= 26) return *controlKey(static_cast<char>('a' + byte - 1));
    if (const auto key = keyForCharacter(static_cast<char>(byte))) return *key;
    return BiosKey{0, byte};
}

}  // namespace pc
