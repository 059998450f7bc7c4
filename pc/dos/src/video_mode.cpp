// INT 10h AH=00h, set video mode. Leaving mode 13h is the moment the last screen is recorded,
// before the BIOS clears the framebuffer for the new mode; once the text mode is on, the lines
// held meanwhile are shown.
#include <pc.h>

#include "machine.h"
#include "output.h"
#include "services.h"

namespace pc {

void setVideoMode(uint8_t mode) {
    dos::Machine& m = dos::machine;
    const bool graphics = (mode & 0x7F) == 0x13;  // bit 7 only asks the BIOS to keep the memory
    if (m.graphicsMode && !graphics && m.settings.dumpPath[0] != '\0') {
        // A Ctrl+C meanwhile is let pass, so that the file is not left half-written.
        const bool ignoring = pcIgnoreBreak;
        pcIgnoreBreak = true;
        dos::writeDump(m.settings.dumpPath);
        pcIgnoreBreak = ignoring;
    }
    dos::setMode(mode);
    m.graphicsMode = graphics;
    dos::showHeldMessages();
}

}  // namespace pc
