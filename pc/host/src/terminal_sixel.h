// The picture in sixel: one colour register per palette entry, so the picture is never dithered
// and each colour is exact to the percent the format gives (within 2/255 a channel).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "terminal_pixels_image.h"

namespace pc {

// Appends `rect` of the picture as one sixel image drawn at the cursor, its pixels square. Only
// the registers of the colours it holds are defined.
void appendSixelImage(std::span<const uint8_t> pixels, const ScreenColours& colours,
                      const PictureScale& scale, const PixelRect& rect, std::string& out);

}  // namespace pc
