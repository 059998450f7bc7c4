// The `terminal` display in a terminal that draws pixels: the whole 320 x 200 screen as one
// kitty graphics image or as sixel images, every pixel in place.
#pragma once

#include "display/display.h"
#include "display/terminal/terminal_choice.h"

namespace pc {

// Opens on a terminal that terminal::enter has taken over; `choice` is kitty or sixel.
std::unique_ptr<Display> openPixelTerminal(const TerminalChoice& choice, bool squarePixels);

}  // namespace pc
