// The page around the program: the few JavaScript functions (page_library.js) that the web PC
// calls. The screen, the palette and the keys live on the JavaScript side; the PC hands it
// addresses in WebAssembly memory, which JavaScript reads in place.
#pragma once

#include <cstdint>

extern "C" {

// Mode 13h begins: the canvas replaces the text console; `rgb888` is 256 entries of red, green
// and blue bytes, the colours the canvas shows for the 256 indices; `squarePixels` non-zero shows
// pixels as wide as tall instead of the 4:3 picture of a VGA monitor; `programName` titles the
// page and begins the names of saved screens.
void vgafx_page_enter_graphics(const uint8_t* rgb888, int squarePixels, const char* programName);

// Draws the 64000 bytes at `pixels` on the canvas through the palette last given.
void vgafx_page_show(const uint8_t* pixels);

// Mode 03h: the canvas gives way to the text console, which shows all output so far.
void vgafx_page_leave_graphics();

// Non-zero while a key, a click or a tap that reached the picture waits in the page's keyboard
// buffer (a click or a tap waits as Enter).
int vgafx_page_key_waiting();

// Takes the oldest key from the page's keyboard buffer: its BIOS word (scan code << 8 | ASCII),
// or -1 when none waits.
int vgafx_page_take_key();

// The colours the canvas shows the 256 indices in from now on, as in vgafx_page_enter_graphics.
void vgafx_page_set_palette(const uint8_t* rgb888);

// Hands control to the browser until the events that are waiting (input, script calls, a frame
// to paint) have run, then continues. Asynchronous: the program's stack is saved and restored.
void vgafx_page_yield();

// Hands control to the browser for about `ms` milliseconds. Asynchronous, as above.
void vgafx_page_sleep(double ms);
}
