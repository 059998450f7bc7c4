// VGAFX_KEYS on DOS: the list parsed into BIOS keys (scan code and ASCII code), typed into the
// BIOS keyboard buffer when due.
#include "key_script.h"

#include "classic.h"
#include "machine.h"
#include "machine/key_caps.h"
#include "output.h"
#include "services.h"
#include "settings.h"

namespace pc::dos {
namespace {

// 127 characters hold at most 64 words.
constexpr uint8_t kMostKeys = 64;
constexpr uint16_t kEsc = 0x011B;

struct Script {
    uint16_t keys[kMostKeys];  // AH scan code, AL ASCII code, as INT 16h gives them
    uint8_t count;
    uint8_t typed;  // how many of them are in the buffer already
    bool read;      // VGAFX_KEYS has been looked up
    bool given;     // VGAFX_KEYS is set
    bool started;   // its poll has come
};

Script script;

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameWithoutCase(const char* word, const char* name) {
    for (; *word != '\0' && *name != '\0'; ++word, ++name) {
        if (lower(*word) != *name) return false;
    }
    return *word == *name;
}

// The key a word names, or 0 when it names none.
uint16_t keyFor(const char* word) {
    if (word[1] == '\0') {
        for (const key_caps::KeyCap& cap : key_caps::kMainBlock) {
            if (cap.plain == word[0] || cap.shifted == word[0])
                return static_cast<uint16_t>(cap.scan << 8 | static_cast<uint8_t>(word[0]));
        }
        return 0;
    }
    for (const key_caps::NamedKey& named : key_caps::kNamedKeys) {
        if (sameWithoutCase(word, named.name))
            return static_cast<uint16_t>(named.scan << 8 | named.ascii);
    }
    if (lower(word[0]) == 'f' && word[1] >= '1' && word[1] <= '9') {
        int n = word[1] - '0';
        if (word[2] == '0' && n == 1 && word[3] == '\0')
            n = 10;
        else if (word[2] != '\0')
            return 0;
        return static_cast<uint16_t>((key_caps::kF1Scan + n - 1) << 8);
    }
    return 0;
}

void readKeyScript() {
    script.read = true;
    const uint16_t value = findSetting("VGAFX_KEYS=");
    if (value == 0) return;
    char text[kPathBytes];
    if (copyValue(environmentSegment(), value, text) == kPathBytes) {
        reportProblem("VGAFX_KEYS is longer than 127 characters; ignoring it");
        return;
    }
    script.given = true;
    for (char* at = text; *at != '\0';) {
        if (*at == ' ') {
            ++at;
            continue;
        }
        char* const word = at;
        while (*at != ' ' && *at != '\0')
            ++at;
        const bool last = *at == '\0';
        *at = '\0';
        if (const uint16_t key = keyFor(word)) {
            script.keys[script.count++] = key;
        } else {
            reportProblem("VGAFX_KEYS has \"", word, "\", which names no key; typing the others");
        }
        if (!last) ++at;
    }
}

}  // namespace

void typeDueKeys(uint64_t polls) {
    if (!script.read) readKeyScript();
    const uint64_t after = machine.settings.keyAfter;
    if (!script.given && after == 0) return;  // no script
    if (polls < after) return;
    if (!script.given && !script.started) {
        script.keys[0] = kEsc;
        script.count = 1;
    }
    script.started = true;
    while (script.typed < script.count && biosStoreKey(script.keys[script.typed]))
        ++script.typed;
}

const char* whyNoKeyCanCome() {
    if (!script.started || script.typed < script.count) return nullptr;
    return script.given ? "the VGAFX_KEYS keys are used up"
                        : "the key VGAFX_KEY_AFTER types has been taken";
}

}  // namespace pc::dos

// What links this part into a program (classic.h).
extern "C" const char pcKeyScriptPart = 0;

extern "C" int pcKeyboardPoll() {
    using namespace pc::dos;
    typeDueKeys(machine.polls);
    const bool keyWaiting = (int21(0x0B00) & 0xFF) != 0;
    // A script used up can type no more: the program is let go on to take a key, and getch()
    // ends it.
    return keyWaiting || machine.heldScan != 0 || whyNoKeyCanCome() != nullptr;
}
