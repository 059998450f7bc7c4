// VGAFX_KEYS and VGAFX_KEY_AFTER on DOS: the keys a script types into the BIOS keyboard buffer
// (INT 16h AH=05h), from the first kbhit() poll or from the VGAFX_KEY_AFTER-th on, as fast as
// the buffer's 15 places take them. VGAFX_KEY_AFTER without VGAFX_KEYS types Esc.
#pragma once

#include <cstdint>

namespace pc::dos {

// VGAFX_KEYS is read at the first poll: the keys it names, separated by spaces (a single
// character for itself, or Enter Esc Space Tab Backspace Up Down Left Right Home End PgUp PgDn
// Ins Del F1 ... F10 in any case). A word that names none gets one line.

// Types the script's keys that are due at kbhit() poll number `polls` and fit into the buffer.
void typeDueKeys(uint64_t polls);

// Why no key can come any more (the script is used up), or null while one can or there is no
// script.
const char* whyNoKeyCanCome();

}  // namespace pc::dos
