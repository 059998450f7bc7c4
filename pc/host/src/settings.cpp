/*
 * Turns the VGAFX_ environment variables into one Settings value. The parsers print nothing
 * themselves: each returns either a value or the reason the text was refused, worded to follow the
 * setting's name in a message. readSettings gives readSetting a parser for each number or choice,
 * along with words for what happens instead, and handles display, paths and program name
 * separately.
 */
#include "settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "whole_number.h"

namespace pc {

namespace {

// Room for "_NNNNNNNNN.png" and a temporary suffix within a file name's 255 bytes.
constexpr size_t kLongestProgramName = 200;

}  // namespace

Parsed<uint64_t> parseWholeNumber(std::string_view text, uint64_t min, uint64_t max) {
    const char* begin = text.data();
    const ParsedNumber parsed = parseNumber(begin, begin + text.size(), min, max);
    if (parsed.fault == NumberFault::none) return {parsed.value, {}};
    const NumberFaultWords words = describe(parsed.fault);
    std::string why = words.before;
    // The limit named is the one that was broken: with a range of 1 to 1000000000, a number too
    // large names 1000000000, while another fault that names a limit names 1.
    if (words.namesLimit) why += std::to_string(parsed.fault == NumberFault::tooLarge ? max : min);
    return {std::nullopt, why + words.after};
}

// The value is the position in names, so callers depend on the order of their list: "square" in
// {"4:3", "square"} gives 1.
Parsed<size_t> parseChoice(std::string_view text, std::initializer_list<std::string_view> names) {
    if (text.empty()) return {std::nullopt, "is empty"};
    std::string list;
    size_t index = 0;
    for (const std::string_view name : names) {
        if (text == name) return {index, {}};
        // index is still 0 only for the first name, which therefore gets no comma; the same step
        // moves it on to the next name's position.
        list += (index++ == 0 ? "" : ", ") + std::string(name);
    }
    return {std::nullopt, "is not one of " + list};
}

namespace {

// The same result, explained in the setting's own words instead of the parser's.
template <typename T>
Parsed<T> withReason(Parsed<T> parsed, std::string why) {
    if (!parsed.value) parsed.why = std::move(why);
    return parsed;
}

// A path setting: unset means off; set but empty is reported and also means off.
std::string readPath(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return {};
    // An empty value draws a message but is returned like an unset one, as an empty path.
    if (*value == '\0') reportProblem(std::string(name) + " is empty; " + kNoFileWritten);
    return value;
}

}  // namespace

std::string unfitProgramName(std::string_view name) {
    if (name.empty()) return "is empty";
    if (name.size() > kLongestProgramName)
        return "is longer than " + std::to_string(kLongestProgramName) + " bytes";
    if (name == "." || name == "..") return "is no file name";
    for (const char c : name) {
        if (c == '/') return "has a slash";
        // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
        // control characters; with it, UTF-8 names pass.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "has a control character";
    }
    return {};
}

namespace {

// The name the program was started by, as the shell shows it; "vgafx" when it cannot serve.
std::string startedName() {
    const std::string_view name = program_invocation_short_name;
    return unfitProgramName(name).empty() ? std::string(name) : std::string("vgafx");
}

std::string readProgramName() {
    const char* text = std::getenv("VGAFX_NAME");
    if (text == nullptr) return startedName();
    const std::string why = unfitProgramName(text);
    if (why.empty()) return text;
    // This name has passed the same check or is the fixed "vgafx", so the fallback needs no second
    // test.
    const std::string name = startedName();
    reportProblem("VGAFX_NAME=" + quotedValue(text) + " " + why + "; naming the program \"" + name +
                  "\"");
    return name;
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
        // Tested first because the loop leaves printable true for an empty name.
        if (name.empty()) {
            reportProblem("VGAFX_DISPLAY is empty; choosing the best display available");
        } else if (!printable) {
            reportProblem("VGAFX_DISPLAY=" + quotedValue(name) +
                          " is not a display name; choosing the best display available");
        } else {
            s.display = display;
        }
    }

    // kbhit compares its poll count with this number, so 1 reports a key on the very first poll.
    s.keyAfter = readSetting(
        "VGAFX_KEY_AFTER", [](std::string_view t) { return parseWholeNumber(t, 1, UINT64_MAX); },
        kKeyAfterIgnored);
    s.speed = readSetting(
        "VGAFX_SPEED",
        [](std::string_view t) {
            return withReason(parseWholeNumber(t, 1, 1'000'000'000),
                              "is not a whole number of passes a second from 1 to 1000000000");
        },
        "ignoring it, the machine runs at full speed");
    const auto aspect = readSetting(
        "VGAFX_ASPECT",
        [](std::string_view t) {
            return withReason(parseChoice(t, {"4:3", "square"}),
                              "is neither \"4:3\" nor \"square\"");
        },
        "showing the 4:3 shape of a VGA monitor");
    // With no value, the comparison is false and the 4:3 shape stays.
    s.squarePixels = aspect == size_t{1};
    // Must keep the order of the list given to parseChoice below, whose position indexes this
    // array: "sixel" gives 1 and picks the second entry.
    static constexpr const char* kTerminalGraphics[] = {"kitty", "sixel", "blocks"};
    const auto graphics = readSetting(
        "VGAFX_TERMINAL",
        [](std::string_view t) {
            return withReason(parseChoice(t, {"kitty", "sixel", "blocks"}),
                              "is not \"kitty\", \"sixel\" or \"blocks\"");
        },
        "choosing by what the terminal answers");
    // Tests whether a choice was made, not its number, so "kitty" at position 0 counts.
    if (graphics) s.terminalGraphics = kTerminalGraphics[*graphics];
    s.screenshotPath = readPath("VGAFX_SCREENSHOT");
    s.dumpPath = readPath("VGAFX_DUMP");
    s.recordPath = readPath("VGAFX_RECORD");
    s.programName = readProgramName();
    s.recordPolls = readSetting(
        "VGAFX_RECORD_POLLS",
        [](std::string_view t) {
            return withReason(parseWholeNumber(t, 1, UINT32_MAX),
                              "is not a whole number of polls from 1 up");
        },
        "ignoring it, frames are taken at the usual pace");
    return s;
}

}  // namespace pc
