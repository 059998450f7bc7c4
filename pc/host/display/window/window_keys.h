// The window's key events as the BIOS codes them.
#pragma once

#include <SDL.h>

#include <optional>

#include "machine/bios_key.h"

namespace pc {

// The BIOS key for a key pressed in the window (a US keyboard: what the key cap shows, with
// Shift and Caps Lock), or nothing for a key that puts nothing into the BIOS buffer: a modifier
// or lock key alone, and keys the PC of the day did not have.
std::optional<BiosKey> biosKeyFor(const SDL_Keysym& key);

}  // namespace pc
