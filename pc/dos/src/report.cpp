// The PC's own messages, held in memory until the screen can show them: the settings are read
// in text mode, which entering mode 13h wipes, and a dump fails in mode 13h, which leaving it
// clears. Every line waits until the program is back in text mode (or ends), then all of them go
// to standard error at once.
#include "machine.h"
#include "output.h"
#include "services.h"

namespace pc::dos {
namespace {

// The PC's lines together (one for each setting and one for the dump) stay below 600 bytes.
constexpr uint16_t kHeldBytes = 1024;

char held[kHeldBytes];
uint16_t heldLength = 0;

void hold(const char* text) {
    while (*text != '\0' && heldLength < kHeldBytes)
        held[heldLength++] = *text++;
}

}  // namespace

void reportLine(const char* const* parts) {
    hold("vgafx: ");
    for (; *parts != nullptr; ++parts)
        hold(*parts);
    hold("\r\n");
}

void showHeldMessages() {
    if (machine.graphicsMode) return;
    writeBytes(kStandardError, held, heldLength);
    heldLength = 0;
}

}  // namespace pc::dos
