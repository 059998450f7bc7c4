// Checks what docs/make-pictures made in a folder: four indexed PNG screens of the demo after
// different numbers of passes, each with the 6:5 pixel shape and all different, and a small
// looping GIF animation.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/gif_movie.h"
#include "kit/png.h"

namespace {

int problems = 0;

void problem(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    ++problems;
}

// The rows of an 8-bit indexed 320 x 200 PNG with a full palette and a 6:5 pHYs chunk; empty
// (after saying why) when it is anything else.
std::vector<uint8_t> readScreenPng(const std::string& path) {
    if (!std::filesystem::exists(path)) {
        problem(path + ": missing");
        return {};
    }
    const kit::PngImage image = kit::readPng(path);
    if (!image.read || image.colorType != PNG_COLOR_TYPE_PALETTE || image.palette.size() != 256 ||
        !image.hasPhys || image.physX != 6 || image.physY != 5 ||
        image.physUnit != PNG_RESOLUTION_UNKNOWN) {
        problem(path + ": not an indexed 320 x 200 PNG with 256 colours and 6:5 pixels");
        return {};
    }
    return image.pixels;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: check_pictures FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];

    std::vector<std::vector<uint8_t>> screens;
    for (const char* passes : {"1", "10", "100", "10000"}) {
        screens.push_back(readScreenPng(folder + "/pixshow-" + passes + ".png"));
    }
    for (size_t i = 0; i < screens.size(); ++i) {
        for (size_t j = i + 1; j < screens.size(); ++j) {
            if (!screens[i].empty() && screens[i] == screens[j]) {
                problem("screens " + std::to_string(i) + " and " + std::to_string(j) +
                        " are the same picture");
            }
        }
    }

    const std::string gif = folder + "/pixshow-piling-up.gif";
    std::string error;
    const auto movie = testing_gif::readMovie(gif, &error);
    if (!movie) {
        problem(error);
    } else {
        if (movie->width != 320 || movie->height != 200 || movie->globalTable.size() != 256) {
            problem(gif + ": not a 320 x 200 picture with 256 colours");
        }
        if (!movie->loopsForever) problem(gif + ": does not loop");
        if (movie->images.size() < 50)
            problem(gif + ": only " + std::to_string(movie->images.size()) + " frames");
        constexpr uintmax_t kMaxBytes = 300 * 1024;  // small enough for a README
        if (std::filesystem::file_size(gif) > kMaxBytes) problem(gif + ": larger than 300 KiB");
    }
    if (problems == 0) std::printf("%s: all pictures are valid\n", folder.c_str());
    return problems == 0 ? 0 : 1;
}
