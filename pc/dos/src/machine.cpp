#include "machine.h"

namespace pc::dos {

constinit Machine machine{};

}  // namespace pc::dos

// Called by the start-up code before main.
extern "C" void pcStartUp() {
    pc::dos::readSettings(pc::dos::machine.settings);
}
