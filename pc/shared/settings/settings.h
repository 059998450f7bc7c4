// The PC's settings, read from VGAFX_ environment variables (the program itself takes none).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/bios_key.h"
#include "settings/report.h"
#include "settings/terminal_graphics.h"

namespace pc {

struct Settings {
    // VGAFX_DISPLAY as it is written; openDisplay checks it. Unset picks the best display.
    std::optional<std::string> display;
    std::optional<uint64_t> keyAfter;  // VGAFX_KEY_AFTER: the scripted keys come at this poll
    std::optional<std::vector<BiosKey>> keys;  // VGAFX_KEYS: the keys a script types
    std::string screenshotPath;                // VGAFX_SCREENSHOT: PNG of the last screen
    std::string dumpPath;                      // VGAFX_DUMP: the 64000 raw bytes of the last screen
    std::string paletteDumpPath;  // VGAFX_PALETTE_DUMP: the DAC's 768 bytes at that moment
    std::string recordPath;       // VGAFX_RECORD: animated GIF of the screen while in mode 13h
    std::optional<uint64_t> recordPolls;      // VGAFX_RECORD_POLLS: one frame per this many polls
    std::optional<uint64_t> recordMegabytes;  // VGAFX_RECORD_MB: the most a recording may grow to
    std::optional<uint64_t> speed;  // VGAFX_SPEED: at most this many keyboard polls a second
    bool squarePixels = false;      // VGAFX_ASPECT=square: pixels as wide as tall, not 4:3
    // VGAFX_NAME, else the name the program was started by: the window's title (in capitals, as
    // DOS shows a program's name) and the start of screenshot names (NAME_0001.png).
    std::string programName;
    // VGAFX_TERMINAL: how the terminal display draws; unset, as the terminal answers.
    std::optional<TerminalGraphics> terminalGraphics;
};

// Why `name` cannot name the program (empty when it can): it becomes part of file names.
std::string unfitProgramName(std::string_view name);

// Reads the settings from the environment. A value that makes no sense gets one line on standard
// error naming the setting, the value and what is done instead.
Settings readSettings();

// What parsing one setting's text gave: the value, or why the text is not one ("is empty",
// "is negative", ...), worded to follow NAME="text".
template <typename T>
struct Parsed {
    std::optional<T> value;
    std::string why;
};

// A whole number from min up to max: decimal digits only, no sign, no spaces.
Parsed<uint64_t> parseWholeNumber(std::string_view text, uint64_t min, uint64_t max);

// One of `names`, exactly as written there: its index in the list.
Parsed<size_t> parseChoice(std::string_view text, std::span<const std::string_view> names);
inline Parsed<size_t> parseChoice(std::string_view text,
                                  std::initializer_list<std::string_view> names) {
    return parseChoice(text, std::span<const std::string_view>(names.begin(), names.size()));
}
// The names as a message lists them: "a", "b" or "c".
std::string quotedChoices(std::span<const std::string_view> names);

// Reads setting `name` with `parse` (text -> Parsed<T>). Unset gives nullopt without a word; a
// value that does not parse gives nullopt and one line: NAME="text" <why>; <fallback>.
template <typename Parse>
auto readSetting(const char* name, Parse parse, std::string_view fallback)
    -> decltype(parse(std::string_view{}).value) {
    const char* text = std::getenv(name);
    if (text == nullptr) return std::nullopt;
    auto parsed = parse(std::string_view(text));
    if (!parsed.value) {
        reportProblem(std::string(name) + "=" + quotedValue(text) + " " + parsed.why + "; " +
                      std::string(fallback));
    }
    return parsed.value;
}

}  // namespace pc
