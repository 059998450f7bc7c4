// Standard input as the keyboard sees it: polled without reading, or read as keys.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

// True when standard input has data waiting or is at its end (or is closed or broken): the
// moment a DOS program polling the keyboard would see a key. Never blocks.
bool standardInputReady();

// Reads at most `most` bytes that are waiting, never blocking: how many were read. `atEnd` is set
// when standard input has ended, is closed or broken.
size_t readStandardInput(uint8_t* into, size_t most, bool& atEnd);

}  // namespace pc
