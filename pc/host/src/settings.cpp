#include "settings.h"

#include <cstdio>
#include <cstdlib>

namespace pc {

void reportProblem(const std::string& message) { std::fprintf(stderr, "vgafx: %s\n", message.c_str()); }

std::optional<uint64_t> parseCount(const char* text, uint64_t max) {
    if (text == nullptr || *text == '\0') return std::nullopt;
    uint64_t value = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return std::nullopt;
        const auto digit = static_cast<uint64_t>(*p - '0');
        if (value > (max - digit) / 10) return std::nullopt;  // would pass max
        value = value * 10 + digit;
    }
    if (value == 0) return std::nullopt;
    return value;
}

namespace {

std::string quoted(const char* value) { return std::string("\"") + value + "\""; }

// A path setting: unset means off; set but empty is reported and also means off.
std::string readPath(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return {};
    if (*value == '\0') reportProblem(std::string(name) + " is empty; no file is written");
    return value;
}

}  // namespace

Settings readSettings() {
    Settings s;
    if (const char* display = std::getenv("VGAFX_DISPLAY")) s.display = display;

    if (const char* keyAfter = std::getenv("VGAFX_KEY_AFTER")) {
        s.keyAfter = parseCount(keyAfter, UINT64_MAX);
        if (!s.keyAfter) {
            reportProblem(std::string("VGAFX_KEY_AFTER=") + quoted(keyAfter) +
                          " is not a whole number of passes from 1 up; ignoring it, a real key "
                          "ends the program");
        }
    }
    if (const char* speed = std::getenv("VGAFX_SPEED")) {
        s.speed = parseCount(speed, 1'000'000'000);
        if (!s.speed) {
            reportProblem(std::string("VGAFX_SPEED=") + quoted(speed) +
                          " is not a whole number of passes a second from 1 to 1000000000; "
                          "ignoring it, the machine runs at full speed");
        }
    }
    if (const char* aspect = std::getenv("VGAFX_ASPECT")) {
        const std::string value = aspect;
        if (value == "square") {
            s.squarePixels = true;
        } else if (value != "4:3") {
            reportProblem(
                std::string("VGAFX_ASPECT=") + quoted(aspect) +
                " is neither \"4:3\" nor \"square\"; showing the 4:3 shape of a VGA monitor");
        }
    }
    s.screenshotPath = readPath("VGAFX_SCREENSHOT");
    s.dumpPath = readPath("VGAFX_DUMP");
    s.recordPath = readPath("VGAFX_RECORD");
    if (const char* polls = std::getenv("VGAFX_RECORD_POLLS")) {
        s.recordPolls = parseCount(polls, UINT32_MAX);
        if (!s.recordPolls) {
            reportProblem(std::string("VGAFX_RECORD_POLLS=") + quoted(polls) +
                          " is not a whole number of polls from 1 up; ignoring it, "
                          "frames are taken at the usual pace");
        }
    }
    return s;
}

}  // namespace pc
