#include "settings.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pc {

void reportProblem(const std::string& message) {
    std::fprintf(stderr, "vgafx: %s\n", message.c_str());
}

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

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string decimal(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

Parsed<uint64_t> parseWholeNumber(std::string_view text, uint64_t min, uint64_t max) {
    if (text.empty()) return {std::nullopt, "is empty"};
    const bool signedText = text[0] == '-' || text[0] == '+';
    const size_t start = signedText ? 1 : 0;
    if (start == text.size() || !isDigit(text[start])) {
        return {std::nullopt, "is not a whole number"};
    }
    if (text[0] == '-') return {std::nullopt, "is negative"};
    if (text[0] == '+') return {std::nullopt, "has a sign; write the digits alone"};
    uint64_t value = 0;
    bool tooLarge = false;
    size_t end = start;
    for (; end < text.size() && isDigit(text[end]); ++end) {
        const auto digit = static_cast<uint64_t>(text[end] - '0');
        if (value > (UINT64_MAX - digit) / 10) {
            tooLarge = true;  // keep scanning, so that trailing characters are still noticed
            continue;
        }
        value = value * 10 + digit;
    }
    if (end != text.size()) return {std::nullopt, "has characters after the number"};
    if (tooLarge || value > max) {
        return {std::nullopt, "is too large (the most is " + std::to_string(max) + ")"};
    }
    if (value < min) {
        return {std::nullopt, "is below " + std::to_string(min) + ", the least allowed"};
    }
    return {value, {}};
}

Parsed<double> parseDecimal(std::string_view text, double min, double max) {
    if (text.empty()) return {std::nullopt, "is empty"};
    const char first = text[0];
    if (!isDigit(first) && first != '-' && first != '+' && first != '.') {
        return {std::nullopt, "is not a number"};
    }
    const std::string copy(text);  // strtod needs the terminating NUL
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str()) return {std::nullopt, "is not a number"};
    if (*end != '\0') return {std::nullopt, "has characters after the number"};
    if (!std::isfinite(value) || errno == ERANGE) return {std::nullopt, "is not a finite number"};
    if (value < min || value > max) {
        return {std::nullopt, "is outside " + decimal(min) + " ... " + decimal(max)};
    }
    return {value, {}};
}

Parsed<bool> parseSwitch(std::string_view text) {
    if (text.empty()) return {std::nullopt, "is empty"};
    for (const std::string_view on : {"1", "yes", "on", "true"}) {
        if (equalsIgnoringCase(text, on)) return {true, {}};
    }
    for (const std::string_view off : {"0", "no", "off", "false"}) {
        if (equalsIgnoringCase(text, off)) return {false, {}};
    }
    return {std::nullopt, "is neither on (1, yes, on, true) nor off (0, no, off, false)"};
}

Parsed<size_t> parseChoice(std::string_view text, std::initializer_list<std::string_view> names) {
    if (text.empty()) return {std::nullopt, "is empty"};
    std::string list;
    size_t index = 0;
    for (const std::string_view name : names) {
        if (text == name) return {index, {}};
        list += (index++ == 0 ? "" : ", ") + std::string(name);
    }
    return {std::nullopt, "is not one of " + list};
}

std::string quotedValue(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b >= 0x20 && b < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        }
    }
    return out + "\"";
}

namespace {

std::string quoted(const char* value) {
    return quotedValue(value);
}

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
    if (const char* display = std::getenv("VGAFX_DISPLAY")) {
        // An unknown name is reported where the displays are chosen; one with bytes that are not
        // printable ASCII, which could not be shown there on one line, is turned away here.
        const std::string_view name(display);
        bool printable = true;
        for (const char c : name)
            printable = printable && c >= 0x20 && c < 0x7F;
        if (name.empty()) {
            reportProblem("VGAFX_DISPLAY is empty; choosing the best display available");
        } else if (!printable) {
            reportProblem("VGAFX_DISPLAY=" + quotedValue(name) +
                          " is not a display name; choosing the best display available");
        } else {
            s.display = display;
        }
    }

    if (const char* keyAfter = std::getenv("VGAFX_KEY_AFTER")) {
        const Parsed<uint64_t> parsed = parseWholeNumber(keyAfter, 1, UINT64_MAX);
        s.keyAfter = parsed.value;
        if (!s.keyAfter) {
            reportProblem(std::string("VGAFX_KEY_AFTER=") + quoted(keyAfter) + " " + parsed.why +
                          "; ignoring it, a real key "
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
