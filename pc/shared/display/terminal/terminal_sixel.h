// The picture in sixel: one colour register per palette entry, so the picture is never dithered
// and each colour is exact to the percent the format gives (within 2/255 a channel).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "display/terminal/terminal_pixels_image.h"

namespace pc {

// Appends `rect` of the picture as one sixel image drawn at the cursor, its pixels square. Only
// the registers of the colours it holds are defined. `blackRowsBelow` rows of black follow the
// rectangle, drawn in register kSixelBlack: some terminals show the rest of a text row that an
// image ends in with their own background colour, so the picture's last row is filled out.
inline constexpr int kSixelBlack = 256;
void appendSixelImage(std::span<const uint8_t> pixels, const ScreenColours& colours,
                      const PictureScale& scale, const PixelRect& rect, int blackRowsBelow,
                      std::string& out);

}  // namespace pc
