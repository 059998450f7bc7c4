// Standard input as the keyboard poll sees it, without ever reading it.
#pragma once

namespace pc {

// True when standard input has data waiting or is at its end (or is closed or broken): the
// moment a DOS program polling the keyboard would see a key. Never blocks.
bool standardInputReady();

}  // namespace pc
