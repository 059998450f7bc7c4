// VGAFX_PALETTE_DUMP: the 256 registers of the DAC, 6-bit red, green and blue each, read through
// port 3C7h (the read index) and 3C9h (the data, which moves on after each blue) as mode 13h is
// left, the moment the screen dump is written too.
#include "classic.h"
#include "machine.h"
#include "output.h"
#include "ports.h"
#include "settings.h"
#include "settings/whole_number.h"

namespace {

char palettePath[pc::dos::kPathBytes];
uint8_t registers[3 * 256];

}  // namespace

// What links this part into a program (classic.h).
extern "C" const char pcPaletteDumpPart = 0;

extern "C" void pcWritePaletteDump() {
    using namespace pc::dos;
    const uint16_t value = findSetting("VGAFX_PALETTE_DUMP=");
    if (value == 0) return;
    if (copyValue(environmentSegment(), value, palettePath) == kPathBytes) {
        reportProblem("VGAFX_PALETTE_DUMP is longer than 127 characters; ", pc::kNoFileWritten);
        machine.fileFailed = true;
        return;
    }
    if (palettePath[0] == '\0') {
        reportProblem("VGAFX_PALETTE_DUMP is empty; ", pc::kNoFileWritten);
        return;
    }
    portOut(0x3C7, 0);
    for (uint8_t& channel : registers)
        channel = portIn(0x3C9);
    writePaletteFile(palettePath, registers);
}
