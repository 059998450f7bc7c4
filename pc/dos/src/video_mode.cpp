// INT 10h AH=00h, set video mode. Leaving mode 13h is the moment the last screen is recorded,
// before the BIOS clears the framebuffer for the new mode.
#include <pc.h>

#include "machine.h"
#include "output.h"
#include "services.h"

namespace pc {

void setVideoMode(uint8_t mode) {
    dos::Machine& m = dos::machine;
    const bool graphics = (mode & 0x7F) == 0x13;  // bit 7 only asks the BIOS to keep the memory
    if (m.graphicsMode && !graphics && m.settings.dumpPath[0] != '\0') {
        dos::writeDump(m.settings.dumpPath);
    }
    dos::setMode(mode);
    m.graphicsMode = graphics;
}

}  // namespace pc
