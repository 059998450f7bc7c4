// IN and OUT for the ports of the VGA a mode-13h program uses: 3C6h (pixel mask), 3C7h, 3C8h and
// 3C9h (the DAC), 3DAh (input status: the retrace). Any other port reads FFh, as an empty bus
// does, and takes writes without effect; the first access to each is reported.
#pragma once

#include <cstdint>

#include "machine/motherboard.h"

namespace pc {

uint8_t readPort(Motherboard& board, uint16_t port);
void writePort(Motherboard& board, uint16_t port, uint8_t value);

}  // namespace pc
