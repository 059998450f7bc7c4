// Reading the VGAFX_ settings, each with one line for a value that makes no sense.
#include "settings/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "machine/key_script.h"
#include "platform.h"
#include "settings/whole_number.h"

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
    if (words.namesLimit) why += std::to_string(parsed.fault == NumberFault::tooLarge ? max : min);
    return {std::nullopt, why + words.after};
}

Parsed<size_t> parseChoice(std::string_view text, std::span<const std::string_view> names) {
    if (text.empty()) return {std::nullopt, "is empty"};
    std::string list;
    size_t index = 0;
    for (const std::string_view name : names) {
        if (text == name) return {index, {}};
        list += (index++ == 0 ? "" : ", ") + std::string(name);
    }
    return {std::nullopt, "is not one of " + list};
}

std::string quotedChoices(std::span<const std::string_view> names) {
    std::string list;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) list += i + 1 == names.size() ? " or " : ", ";
        // Appended piece by piece: "\"" + std::string(...) trips GCC 12's -Wrestrict at -O3.
        list += '"';
        list += names[i];
        list += '"';
    }
    return list;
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
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "has a control character";
    }
    return fileNameFault(name);
}

namespace {

// The name the program was started by, as the shell shows it; "vgafx" when it cannot serve.
std::string defaultProgramName() {
    const std::string_view name = pc::startedName();
    return unfitProgramName(name).empty() ? std::string(name) : std::string("vgafx");
}

std::string readProgramName() {
    const char* text = std::getenv("VGAFX_NAME");
    if (text == nullptr) return defaultProgramName();
    const std::string why = unfitProgramName(text);
    if (why.empty()) return text;
    const std::string name = defaultProgramName();
    reportProblem("VGAFX_NAME=" + quotedValue(text) + " " + why + "; naming the program \"" + name +
                  "\"");
    return name;
}

// Every setting this PC reads.
constexpr std::string_view kKnownSettings[] = {
    "VGAFX_DISPLAY",      "VGAFX_KEY_AFTER", "VGAFX_SCREENSHOT",  "VGAFX_DUMP",   "VGAFX_RECORD",
    "VGAFX_RECORD_POLLS", "VGAFX_RECORD_MB", "VGAFX_SPEED",       "VGAFX_ASPECT", "VGAFX_NAME",
    "VGAFX_TERMINAL",     "VGAFX_KEYS",      "VGAFX_PALETTE_DUMP"};

// The number of single-letter insertions, deletions, replacements and swaps of two neighbours
// that turn one name into the other.
size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t replace = d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, replace});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

// A VGAFX_ variable this PC does not read is most often a misspelt setting: one line each,
// naming the nearest setting there is.
void reportUnknownSettings() {
    for (const std::string_view name : environmentNames()) {
        if (!name.starts_with("VGAFX_")) continue;
        if (std::find(std::begin(kKnownSettings), std::end(kKnownSettings), name) !=
            std::end(kKnownSettings)) {
            continue;
        }
        std::string_view nearest = kKnownSettings[0];
        for (const std::string_view known : kKnownSettings) {
            if (editDistance(name, known) < editDistance(name, nearest)) nearest = known;
        }
        const std::string shown = quotedValue(name);
        reportProblem(shown.substr(1, shown.size() - 2) +
                      " is not a setting; ignoring it (did you mean " + std::string(nearest) +
                      "?)");
    }
}

// The file a name is written to: a symbolic link is followed to the file it names, which is
// made when the link dangles (as the screen files are written), and the result made absolute,
// resolved as far as its folders exist.
std::filesystem::path writtenFile(const std::string& name, std::error_code& error) {
    namespace fs = std::filesystem;
    fs::path path = fs::absolute(name, error);
    for (int links = 0; !error && links < 40; ++links) {
        std::error_code missing;  // a name not there yet is no link
        if (!fs::is_symlink(fs::symlink_status(path, missing))) break;
        const fs::path target = fs::read_symlink(path, error);
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return error ? fs::path() : fs::weakly_canonical(path, error);
}

bool sameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    std::error_code error;
    // Both there: one file under two names, whatever links lead to it (hard links too).
    if (std::filesystem::equivalent(a, b, error)) return true;
    const auto ca = writtenFile(a, error);
    if (error) return false;
    const auto cb = writtenFile(b, error);
    return !error && ca == cb;
}

// Two screen files under one name would overwrite each other: the recording keeps the name
// before the screenshot, the screenshot before the dump, and one line says so.
void keepOneSettingPerFile(Settings& s) {
    struct File {
        const char* name;
        std::string* path;
    };
    const File files[] = {{"VGAFX_RECORD", &s.recordPath},
                          {"VGAFX_SCREENSHOT", &s.screenshotPath},
                          {"VGAFX_DUMP", &s.dumpPath},
                          {"VGAFX_PALETTE_DUMP", &s.paletteDumpPath}};
    for (size_t later = 1; later < std::size(files); ++later) {
        for (size_t first = 0; first < later; ++first) {
            if (files[first].path->empty() || files[later].path->empty()) continue;
            if (!sameFile(*files[first].path, *files[later].path)) continue;
            reportProblem(std::string(files[first].name) + " and " + files[later].name +
                          " name the same file " + quotedValue(*files[later].path) + "; only " +
                          files[first].name + " is written");
            files[later].path->clear();
            break;
        }
    }
}

// VGAFX_KEYS: the keys it names; a word that names none gets one line and is left out.
std::optional<std::vector<BiosKey>> readKeys() {
    const char* text = std::getenv("VGAFX_KEYS");
    if (text == nullptr) return std::nullopt;
    ParsedKeys parsed = parseKeyList(text);
    for (const std::string& word : parsed.unknown) {
        reportProblem("VGAFX_KEYS has " + quotedValue(word) +
                      ", which names no key; typing the others");
    }
    return std::move(parsed.keys);
}

}  // namespace

Settings readSettings() {
    Settings s;
    if (const char* display = std::getenv("VGAFX_DISPLAY")) s.display = display;  // display_choice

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
    s.squarePixels = aspect == size_t{1};
    const auto graphics = readSetting(
        "VGAFX_TERMINAL",
        [](std::string_view t) {
            return withReason(parseChoice(t, kTerminalGraphicsNames),
                              "is not " + quotedChoices(kTerminalGraphicsNames));
        },
        "choosing by what the terminal answers");
    if (graphics) s.terminalGraphics = static_cast<TerminalGraphics>(*graphics);
    s.screenshotPath = readPath("VGAFX_SCREENSHOT");
    s.dumpPath = readPath("VGAFX_DUMP");
    s.paletteDumpPath = readPath("VGAFX_PALETTE_DUMP");
    s.keys = readKeys();
    s.recordPath = readPath("VGAFX_RECORD");
    s.programName = readProgramName();
    s.recordPolls = readSetting(
        "VGAFX_RECORD_POLLS",
        [](std::string_view t) {
            return withReason(parseWholeNumber(t, 1, UINT32_MAX),
                              "is not a whole number of polls from 1 to 4294967295");
        },
        "ignoring it, frames are taken at the usual pace");
    s.recordMegabytes = readSetting(
        "VGAFX_RECORD_MB",
        [](std::string_view t) {
            return withReason(parseWholeNumber(t, 1, 1'000'000'000),
                              "is not a whole number of megabytes from 1 to 1000000000");
        },
        "ignoring it, a recording may grow as far as the disk allows");
    keepOneSettingPerFile(s);
    reportUnknownSettings();
    return s;
}

}  // namespace pc
