// The picture in the kitty graphics protocol: 24-bit RGB, zlib-compressed, base64 in chunks.
// The whole picture is sent once as an image with an id and placed at the cursor; after that,
// changed rectangles are written into the image in place. Every command asks for no reply
// (q=2), since a reply would arrive on standard input among the keys.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "display/terminal/terminal_pixels_image.h"

namespace pc {

// The image id this display uses.
inline constexpr uint32_t kKittyImageId = 30227;

// Appends the whole picture as image kKittyImageId, shown at the cursor `offsetX`, `offsetY`
// pixels into its cell; the cursor stays where it is.
void appendKittyImage(std::span<const uint8_t> pixels, const ScreenColours& colours,
                      const PictureScale& scale, int offsetX, int offsetY, std::string& out);

// Appends an in-place edit of `rect` of the image sent by appendKittyImage.
void appendKittyEdit(std::span<const uint8_t> pixels, const ScreenColours& colours,
                     const PictureScale& scale, const PixelRect& rect, std::string& out);

// Ends whatever a frame cut short left open, then removes every image placed on the screen and
// frees it. kitty ignores CAN inside a command: ESC \ ends the command, a last empty chunk ends a
// transfer in chunks (without it the next image is taken as more of the cut one).
inline constexpr char kKittyReset[] =
    "\x1b\\"
    "\x1b_Gq=2,m=0;\x1b\\"
    "\x1b_Ga=d,d=A,q=2\x1b\\";

}  // namespace pc
