// Reads an animated GIF back the way a viewer plays it, for tests: every image with its timing
// and the whole picture as it looks after that image.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testing_gif {

struct Rgb {
    uint8_t r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Image {
    int left = 0, top = 0, width = 0, height = 0;
    int delay = 0;         // hundredths of a second
    int transparent = -1;  // -1: none
    int disposal = 0;
    bool ownTable = false;
    // The picture after this image, as colour indices (meaningful while no image has its own
    // table) and as colours.
    std::vector<uint8_t> indices;
    std::vector<Rgb> colors;
};

struct Movie {
    int width = 0, height = 0;
    int aspectByte = 0;
    bool loopsForever = false;
    std::vector<Rgb> globalTable;
    std::vector<Image> images;
};

// nullopt, with the reason in *error, when the file is not a GIF giflib can read.
std::optional<Movie> readMovie(const std::string& path, std::string* error);

}  // namespace testing_gif
