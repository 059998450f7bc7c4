// The scan codes of a US keyboard, and the names and bytes that stand for keys.
#include "machine/bios_key.h"

#include <array>
#include <cctype>

#include "machine/key_caps.h"

namespace pc {
namespace {

// The scan code of each printable character, 0 where none: built once from the key caps.
constexpr std::array<uint8_t, 128> makeScanOfCharacter() {
    // Zero-filled first, so 0 can mean "no key": no cap in the table has scan code 0.
    std::array<uint8_t, 128> scan{};
    for (const key_caps::KeyCap& cap : key_caps::kMainBlock) {
        // Both characters of a cap lead to its one scan code: 'a' and 'A' both give 1Eh.
        scan[static_cast<uint8_t>(cap.plain)] = cap.scan;
        scan[static_cast<uint8_t>(cap.shifted)] = cap.scan;
    }
    return scan;
}
// Being constexpr, the table is built at compile time, and a cap character outside 0 ... 127 would
// stop the build.
constexpr std::array<uint8_t, 128> kScanOfCharacter = makeScanOfCharacter();

bool sameWithoutCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower() is undefined for a negative char, hence the unsigned copies.
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

}  // namespace

std::optional<BiosKey> keyForCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // The range test comes first because the table has only 128 entries.
    if (byte >= 128 || kScanOfCharacter[byte] == 0) return std::nullopt;
    return BiosKey{kScanOfCharacter[byte], byte};
}

std::optional<BiosKey> keyForKeyCap(char plain, bool shift) {
    for (const key_caps::KeyCap& cap : key_caps::kMainBlock) {
        // Only the unshifted character is compared, so '!' or 'A' finds nothing here.
        if (cap.plain == plain) return keyForCharacter(shift ? cap.shifted : cap.plain);
    }
    return std::nullopt;
}

std::optional<BiosKey> controlKey(char letter) {
    const auto byte = static_cast<unsigned char>(letter);
    if (!std::isalpha(byte)) return std::nullopt;
    const auto lower = static_cast<unsigned char>(std::tolower(byte));
    // 'C' and 'c' both become 'c': scan code 2Eh, ASCII 99 - 97 + 1 = 3.
    return BiosKey{kScanOfCharacter[lower], static_cast<uint8_t>(lower - 'a' + 1)};
}

std::optional<BiosKey> altKey(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (!std::isalnum(byte)) return std::nullopt;
    return BiosKey{kScanOfCharacter[static_cast<unsigned char>(std::tolower(byte))], 0};
}

std::optional<BiosKey> keyForName(std::string_view name) {
    for (const key_caps::NamedKey& named : key_caps::kNamedKeys) {
        if (sameWithoutCase(name, named.name)) return BiosKey{named.scan, named.ascii};
    }
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        const std::string_view digits = name.substr(1);
        // Exactly one digit from 1 to 9, so "F0", "F01" and "F11" name no key.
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
    // The argument stays within 'a' ... 'z', for which controlKey() has a key, so the result can
    // be dereferenced.
    if (byte >= 1 && byte <= 26) return *controlKey(static_cast<char>('a' + byte - 1));
    if (const auto key = keyForCharacter(static_cast<char>(byte))) return *key;
    // Reached by 1Ch ... 1Fh and by 80h and above.
    return BiosKey{0, byte};
}

}  // namespace pc
