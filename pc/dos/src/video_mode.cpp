// INT 10h AH=00h, set video mode. Leaving mode 13h is the moment the last screen and its palette
// are recorded, before the BIOS clears the framebuffer and loads the new mode's palette; once the
// text mode is on, the lines held meanwhile are shown.
#include <pc.h>

#include "classic.h"
#include "machine.h"
#include "output.h"
#include "services.h"

// Without the classic parts the program cannot change the DAC, and writes no palette file.
extern "C" [[gnu::weak]] void pcWritePaletteDump() {}

namespace pc {

void setVideoMode(uint8_t mode) {
    dos::Machine& m = dos::machine;
    const bool graphics = (mode & 0x7F) == 0x13;  // bit 7 only asks the BIOS to keep the memory
    if (m.graphicsMode && !graphics) {
        // A Ctrl+C meanwhile is let pass, so that a file is not left half-written.
        const bool ignoring = pcIgnoreBreak;
        pcIgnoreBreak = true;
        if (m.settings.dumpPath[0] != '\0') dos::writeDump(m.settings.dumpPath);
        pcWritePaletteDump();
        pcIgnoreBreak = ignoring;
    }
    dos::setMode(mode);
    m.graphicsMode = graphics;
    dos::showHeldMessages();
}

}  // namespace pc
