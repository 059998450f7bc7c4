// PNG files on the web PC (files/png_writer.h): the page encodes them (player/screen_png.js),
// with zlib's deflate as pako ports it and the host writer's choices, so the bytes are the
// host's. The player loads the deflate before a run whose settings ask for a screenshot.
#include <cstdlib>

#include "files/png_writer.h"
#include "page.h"

namespace pc {

std::vector<uint8_t> encodePng(const IndexedPicture& picture) {
    uint32_t size = 0;
    uint8_t* bytes = vgafx_page_encode_png(picture.width, picture.height, picture.pixels.data(),
                                           picture.colors.data(), picture.colors.size(),
                                           picture.pixelsAcross, picture.pixelsDown, &size);
    if (bytes == nullptr) return {};
    std::vector<uint8_t> png(bytes, bytes + size);
    std::free(bytes);
    return png;
}

}  // namespace pc
