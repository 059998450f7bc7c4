// The page around the program: the few JavaScript functions (page_library.js) that the web PC
// calls. The screen, the palette and the keys live on the JavaScript side; the PC hands it
// addresses in WebAssembly memory, which JavaScript reads in place.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// Mode 13h begins: the canvas replaces the text console; `rgb888` is 256 entries of red, green
// and blue bytes, the colours the canvas shows for the 256 indices; `squarePixels` non-zero shows
// pixels as wide as tall instead of the 4:3 picture of a VGA monitor; `programName` titles the
// page and begins the names of saved screens.
void vgafx_page_enter_graphics(const uint8_t* rgb888, int squarePixels, const char* programName);

// Draws the 64000 bytes at `pixels` on the canvas through the palette given on entering.
void vgafx_page_show(const uint8_t* pixels);

// Mode 03h: the canvas gives way to the text console, which shows all output so far.
void vgafx_page_leave_graphics();

// From now on the canvas draws with these 256 colours (`rgb888` as on entering): the DAC changed.
void vgafx_page_set_palette(const uint8_t* rgb888);

// Non-zero while a key, a click or a tap that reached the picture waits in the page's keyboard
// buffer, not yet taken.
int vgafx_page_key_waiting();

// Takes the oldest key from the page's keyboard buffer: its BIOS word (scan code << 8 | ASCII),
// or -1 when none waits.
int32_t vgafx_page_take_key();

// Hands control to the browser until the events that are waiting (input, script calls, a frame
// to paint) have run, then continues. Asynchronous: the program's stack is saved and restored.
void vgafx_page_yield();

// Hands control to the browser for about `ms` milliseconds. Asynchronous, as above.
void vgafx_page_sleep(double ms);

// The PNG file of a `width` x `height` picture of colour indices with `colorBytes` / 3 palette
// entries and pixels `across` by `down` in shape, in memory from malloc that the caller frees,
// its length in `size`; nullptr when the page cannot encode it (its deflate did not load).
uint8_t* vgafx_page_encode_png(uint32_t width, uint32_t height, const uint8_t* pixels,
                               const uint8_t* colors, size_t colorBytes, uint32_t across,
                               uint32_t down, uint32_t* size);
}
