// The PC's settings, read from VGAFX_ environment variables (the program itself takes none).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pc {

struct Settings {
    std::string display;              // VGAFX_DISPLAY; empty picks the best display available
    std::optional<uint64_t> keyAfter;  // VGAFX_KEY_AFTER: a key is waiting from this poll on
    std::string screenshotPath;       // VGAFX_SCREENSHOT: PNG of the last screen
    std::string dumpPath;             // VGAFX_DUMP: the 64000 raw bytes of the last screen
    std::string recordPath;           // VGAFX_RECORD: animated GIF of the screen while in mode 13h
    std::optional<uint64_t> recordPolls;  // VGAFX_RECORD_POLLS: one frame per this many polls
    std::optional<uint64_t> speed;    // VGAFX_SPEED: at most this many keyboard polls a second
    bool squarePixels = false;        // VGAFX_ASPECT=square: pixels as wide as tall, not 4:3
};

// Reads the settings from the environment. A value that makes no sense gets one line on standard
// error naming the setting, the value and what is done instead.
Settings readSettings();

// Parses a whole number from 1 up to max, digits only; nullopt for anything else.
std::optional<uint64_t> parseCount(const char* text, uint64_t max);

// Writes one line "vgafx: <message>" to standard error.
void reportProblem(const std::string& message);

}  // namespace pc
