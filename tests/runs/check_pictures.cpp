// Checks what docs/make-pictures made in a folder: four indexed PNG screens of the demo after
// different numbers of passes, each with the 6:5 pixel shape and all different, a small looping
// GIF animation, and the gallery's recordings of the examples: the plasma's palette cycling in
// colours that change from frame to frame while its pixels stay, the worm and the key viewer
// moving.
#include <cstdio>
#include <filesystem>
#include <optional>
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

// A looping 320 x 200 recording of at least minFrames frames and at most maxBytes bytes, or
// nothing (after saying why).
std::optional<testing_gif::Movie> readRecording(const std::string& gif, size_t minFrames,
                                                uintmax_t maxBytes) {
    std::string error;
    auto movie = testing_gif::readMovie(gif, &error);
    if (!movie) {
        problem(error);
        return std::nullopt;
    }
    if (movie->width != 320 || movie->height != 200 || movie->globalTable.size() != 256) {
        problem(gif + ": not a 320 x 200 picture with 256 colours");
    }
    if (!movie->loopsForever) problem(gif + ": does not loop");
    if (movie->images.size() < minFrames)
        problem(gif + ": only " + std::to_string(movie->images.size()) + " frames");
    if (std::filesystem::file_size(gif) > maxBytes)
        problem(gif + ": larger than " + std::to_string(maxBytes / 1024) + " KiB");
    return movie;
}

// Palette cycling: every frame after the first has its own colour table, and the picture's
// colours differ from the frame before in most of its pixels.
void checkCycling(const std::string& gif, const testing_gif::Movie& movie) {
    for (size_t i = 1; i < movie.images.size(); ++i) {
        const testing_gif::Image& image = movie.images[i];
        if (!image.ownTable) {
            problem(gif + ": frame " + std::to_string(i) + " has no colour table of its own");
            return;
        }
        const std::vector<testing_gif::Rgb>& before = movie.images[i - 1].colors;
        size_t changed = 0;
        for (size_t p = 0; p < image.colors.size() && p < before.size(); ++p)
            changed += image.colors[p] == before[p] ? 0 : 1;
        if (changed < image.colors.size() / 2) {
            problem(gif + ": frame " + std::to_string(i) + " changes the colours of only " +
                    std::to_string(changed) + " pixels");
            return;
        }
    }
}

// Something moves: the last picture is not the first.
void checkMoving(const std::string& gif, const testing_gif::Movie& movie) {
    if (movie.images.empty() || movie.images.front().colors == movie.images.back().colors)
        problem(gif + ": the first and the last picture are the same");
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
    constexpr uintmax_t kKiB = 1024;
    const std::string plasma = folder + "/plasma.gif";
    // Each frame of a palette change is a whole picture: the largest recording of the gallery.
    if (const auto movie = readRecording(plasma, 30, 1536 * kKiB)) checkCycling(plasma, *movie);
    for (const char* name : {"worm", "keyview"}) {
        const std::string gif = folder + "/" + name + ".gif";
        if (const auto movie = readRecording(gif, 50, 300 * kKiB)) checkMoving(gif, *movie);
    }

    if (problems == 0) std::printf("%s: all pictures are valid\n", folder.c_str());
    return problems == 0 ? 0 : 1;
}
