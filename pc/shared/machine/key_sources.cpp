// Keys from the display, standard input or a script into the BIOS buffer, and the waits for them.
#include "machine/key_sources.h"

#include <conio.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "machine/keyboard.h"
#include "platform.h"

namespace pc {
namespace {

// Standard input is read as keys when no display reads it and it is not a file or pipe beside a
// window, which is not where a person types: as the keyboard poll sees it.
bool inputGivesKeys(const Machine& m) {
    if (!m.display) return true;
    if (m.keyboard.inputIsTerminal) return !m.display->ownsStandardInput();
    return !m.display->hasOwnKeys();
}

// Moves the keys that have arrived into the buffer, as many as it has room for; what does not
// fit is dropped, as the BIOS drops a key pressed into a full buffer.
void gatherKeys(Machine& m) {
    KeyboardState& k = m.keyboard;
    if (k.script.active()) return;  // a scripted run ignores real keys
    if (m.display) {
        std::vector<BiosKey> pressed;
        m.display->takeKeys(pressed);
        for (const BiosKey key : pressed)
            k.buffer.push(key);
    }
    if (inputGivesKeys(m) && !k.inputAtEnd) {
        // One byte a key, and no more bytes than there is room for, so none is lost.
        uint8_t bytes[KeyBuffer::kCapacity];
        const size_t room = static_cast<size_t>(KeyBuffer::kCapacity - k.buffer.size());
        const size_t n = readStandardInput(bytes, room, k.inputAtEnd);
        for (size_t i = 0; i < n; ++i)
            k.buffer.push(keyForByte(bytes[i]));
    }
    // Taken: the next refresh looks afresh whether more has arrived.
    k.keyWaiting = false;
}

// Why no key can come any more, or empty while one can.
std::string whyNoKeyCanCome(Machine& m) {
    const KeyboardState& k = m.keyboard;
    if (k.script.active()) {
        if (!k.script.usedUp()) return {};
        return m.settings.keys ? "the VGAFX_KEYS keys are used up"
                               : "the key VGAFX_KEY_AFTER types has been taken";
    }
    const std::string display = m.display ? m.display->whyNoKeys() : "no display";
    // A window closed ends the wait even while a terminal behind it could still type.
    if (m.display && m.display->hasOwnKeys() && !display.empty()) return display;
    if (inputGivesKeys(m) && !k.inputAtEnd) return {};
    if (m.display && display.empty()) return {};
    return inputGivesKeys(m) ? "standard input is at its end" : display;
}

[[noreturn]] void endForWantOfKeys(const std::string& why) {
    reportProblem("the program waits for a key and none can come (" + why +
                  "); ending it with status 1");
    std::exit(1);
}

}  // namespace

BiosKey waitForKey(Machine& m) {
    KeyboardState& k = m.keyboard;
    for (;;) {
        gatherKeys(m);
        if (const std::optional<BiosKey> key = k.buffer.take()) return *key;
        if (const std::string why = whyNoKeyCanCome(m); !why.empty()) endForWantOfKeys(why);
        kbhit();
    }
}

std::optional<BiosKey> keyAtHead(Machine& m) {
    kbhit();
    gatherKeys(m);
    if (const std::optional<BiosKey> key = m.keyboard.buffer.peek()) return key;
    // As kbhit() does, once no key can come the poll says one is waiting (AX 0000h, the code of
    // no key), so that a loop polling INT 16h AH=01h ends instead of spinning for ever; taking
    // it (AH=00h, getch) then ends the program with its one line.
    if (!whyNoKeyCanCome(m).empty()) return BiosKey{};
    return std::nullopt;
}

}  // namespace pc

int getch() {
    pc::Machine& m = pc::machine();
    pc::KeyboardState& k = m.keyboard;
    if (k.getchHalves.holding()) return k.getchHalves.takeHeld();
    return k.getchHalves.first(pc::waitForKey(m));
}
