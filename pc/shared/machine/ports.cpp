// The VGA's DAC and status ports.
#include "machine/ports.h"

#include <cstdio>

namespace pc {
namespace {

std::string portName(uint16_t port) {
    char text[8];
    std::snprintf(text, sizeof text, "%Xh", port);
    return text;
}

}  // namespace

uint8_t readPort(Motherboard& board, uint16_t port) {
    switch (port) {
        case 0x3C6:
            return 0xFF;  // the pixel mask lets every bit of a pixel through
        case 0x3C7:
            return board.dac().state();
        case 0x3C8:
            return board.dac().writeIndex();
        case 0x3C9:
            return board.dac().readData();
        case 0x3DA:
            return board.inputStatus();
        default:
            board.reportOnce("IN from port " + portName(port) + " (it reads FFh)");
            return 0xFF;
    }
}

void writePort(Motherboard& board, uint16_t port, uint8_t value) {
    switch (port) {
        case 0x3C6:
            // Programs set the mask to FFh before loading the DAC; any other mask is not shown.
            if (value != 0xFF) board.reportOnce("a pixel mask other than FFh (port 3C6h)");
            return;
        case 0x3C7:
            board.dac().setReadIndex(value);
            return;
        case 0x3C8:
            board.dac().setWriteIndex(value);
            return;
        case 0x3C9:
            board.dac().writeData(value);
            return;
        default:
            board.reportOnce("OUT to port " + portName(port));
            return;
    }
}

}  // namespace pc
