// The parts of the benchmark program that live in their own files.
#pragma once

#include <string>

#include "shapes.h"

namespace bench {

// Enter and leave mode 13h on the host PC, around the whole run.
void startMachine();
void stopMachine();

// The demo's loop with and without the keyboard poll, on the display the PC opened.
void registerDemoLoops(const std::string& display);

// The machine's floor for a case: its stores replayed as byte stores in a plain loop ("bytes"),
// and with memset for the spans of rows ("limit").
void registerLimits(const Case& c);

}  // namespace bench
