// IN and OUT of one byte through the processor's own instructions: the port in DX, the byte in AL.
#pragma once

#include <cstdint>

namespace pc::dos {

inline uint8_t portIn(uint16_t port) {
    uint8_t value;
    asm volatile("inb %w1, %b0" : "=a"(value) : "Nd"(port));
    return value;
}

inline void portOut(uint16_t port, uint8_t value) {
    asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(port));
}

}  // namespace pc::dos
