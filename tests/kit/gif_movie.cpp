/*
 * Decodes a whole GIF with giflib and replays it onto one canvas, storing a copy of the canvas
 * after each image. The canvas is kept as indices and as colours side by side, and both carry over
 * from image to image, so the images must be handled in file order. A failure to open or decode
 * ends the reading with a message and no movie.
 */
#include "kit/gif_movie.h"

#include <gif_lib.h>

#include <cstring>

namespace testing_gif {
namespace {

// A missing colour map gives an empty table, from which every index is later drawn as black.
std::vector<Rgb> tableOf(const ColorMapObject* map) {
    std::vector<Rgb> table;
    if (map == nullptr) return table;
    for (int i = 0; i < map->ColorCount; ++i) {
        table.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
    }
    return table;
}

// The loop count sits in the block after the 11-byte name, so the search looks at pairs and stops
// one short of the end. Its three bytes are 1 and a 16-bit count, where 0 means endless; a finite
// count gives false.
bool isLoopExtension(const ExtensionBlock* blocks, int count) {
    for (int i = 0; i + 1 < count; ++i) {
        if (blocks[i].Function == APPLICATION_EXT_FUNC_CODE && blocks[i].ByteCount == 11 &&
            std::memcmp(blocks[i].Bytes, "NETSCAPE2.0", 11) == 0 && blocks[i + 1].ByteCount == 3 &&
            blocks[i + 1].Bytes[0] == 1 && blocks[i + 1].Bytes[1] == 0 &&
            blocks[i + 1].Bytes[2] == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<Movie> readMovie(const std::string& path, std::string* error) {
    int code = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
    if (gif == nullptr) {
        *error = path + ": " + GifErrorString(code);
        return std::nullopt;
    }
    if (DGifSlurp(gif) == GIF_ERROR) {
        *error = path + ": " + GifErrorString(gif->Error);
        // Closing frees `gif`, so the message above has to read its error code first.
        DGifCloseFile(gif, &code);
        return std::nullopt;
    }
    Movie movie;
    movie.width = gif->SWidth;
    movie.height = gif->SHeight;
    movie.aspectByte = gif->AspectByte;
    movie.globalTable = tableOf(gif->SColorMap);
    const auto size = static_cast<size_t>(movie.width * movie.height);
    std::vector<uint8_t> indices(size, static_cast<uint8_t>(gif->SBackGroundColor));
    std::vector<Rgb> colors(size, Rgb{0, 0, 0});
    for (int n = 0; n < gif->ImageCount; ++n) {
        const SavedImage& saved = gif->SavedImages[n];
        if (isLoopExtension(saved.ExtensionBlocks, saved.ExtensionBlockCount))
            movie.loopsForever = true;
        GraphicsControlBlock control{};
        // Set beforehand for images without a graphics control block: they keep delay 0 and no
        // transparent index.
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, n, &control);
        Image image;
        image.left = saved.ImageDesc.Left;
        image.top = saved.ImageDesc.Top;
        image.width = saved.ImageDesc.Width;
        image.height = saved.ImageDesc.Height;
        image.delay = control.DelayTime;
        image.transparent = control.TransparentColor;
        image.disposal = control.DisposalMode;
        image.ownTable = saved.ImageDesc.ColorMap != nullptr;
        const std::vector<Rgb> table =
            image.ownTable ? tableOf(saved.ImageDesc.ColorMap) : movie.globalTable;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const int value = saved.RasterBits[y * image.width + x];
                // A transparent pixel leaves what earlier images drew there, in both canvases.
                if (value == image.transparent) continue;
                const int px = image.left + x;
                const int py = image.top + y;
                // Parts of an image beyond the right or bottom edge are clipped; without this, px
                // past the width would land in the next row.
                if (px >= movie.width || py >= movie.height) continue;
                const auto at = static_cast<size_t>(py * movie.width + px);
                indices[at] = static_cast<uint8_t>(value);
                colors[at] = static_cast<size_t>(value) < table.size()
                                 ? table[static_cast<size_t>(value)]
                                 : Rgb{};
            }
        }
        // Copies, because the canvas goes on changing with the next image.
        image.indices = indices;
        image.colors = colors;
        movie.images.push_back(std::move(image));
    }
    DGifCloseFile(gif, &code);
    return movie;
}

}  // namespace testing_gif
