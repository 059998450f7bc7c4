#include "machine.h"

#include <pc.h>

#include "output.h"

namespace pc::dos {

constinit Machine machine{};

}  // namespace pc::dos

// Set while the program ends, and while it writes the dump: the start-up code's INT 23h handler
// then lets DOS carry on instead of stopping the program halfway through a file.
constinit bool pcIgnoreBreak = false;

// Called by the start-up code before main.
extern "C" void pcStartUp() {
    pc::dos::readSettings(pc::dos::machine.settings);
}

// Called by the start-up code with main's result, or 1 when Ctrl+C or Ctrl+Break stopped the
// program; returns the exit status. A program still in mode 13h leaves it (which writes the
// dump), so that the DOS prompt comes back on a text screen, and every held line is shown.
extern "C" int pcEnd(int status) {
    pc::dos::Machine& m = pc::dos::machine;
    if (m.graphicsMode) pc::setVideoMode(0x03);
    pc::dos::showHeldMessages();
    return m.fileFailed ? 1 : status;
}
