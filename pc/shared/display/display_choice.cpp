// The choice among the PC's displays (platform.h's displayTable) when the program enters mode 13h.
#include <string>

#include "display/display.h"
#include "display/display_none.h"
#include "platform.h"
#include "settings/report.h"

namespace pc {

namespace {

const DisplayEntry* find(std::string_view name) {
    for (const DisplayEntry& entry : displayTable()) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

std::string knownNames() {
    std::string names;
    for (const DisplayEntry& entry : displayTable())
        names += (names.empty() ? "" : ", ") + std::string(entry.name);
    return names;
}

// The display VGAFX_DISPLAY names, or "" for the best one: an empty setting, and one with bytes
// that are not printable ASCII (which could not be shown on one line), get one line here; a name
// that is no display gets its line once the display taken instead is known.
std::string_view requestedDisplay(const Settings& settings) {
    if (!settings.display) return {};
    const std::string_view name = *settings.display;
    bool printable = true;
    for (const char c : name)
        printable = printable && c >= 0x20 && c < 0x7F;
    if (name.empty()) {
        reportProblem("VGAFX_DISPLAY is empty; choosing the best display available");
    } else if (!printable) {
        reportProblem("VGAFX_DISPLAY=" + quotedValue(name) +
                      " is not a display name; choosing the best display available");
    } else {
        return name;
    }
    return {};
}

}  // namespace

std::unique_ptr<Display> openDisplay(const Settings& settings) {
    const std::string_view requested = requestedDisplay(settings);
    // Why the display asked for, or a better one, did not open: said in one line together with
    // the display taken instead, once that one is known.
    std::string problem;
    const std::string quoted = "VGAFX_DISPLAY=\"" + std::string(requested) + "\"";
    if (!requested.empty()) {
        const DisplayEntry* entry = find(requested);
        std::string why;
        if (entry == nullptr) {
            problem = quoted + " is not a display (known: " + knownNames() + ")";
        } else if (!entry->available(why)) {
            problem = quoted + " cannot open here (" + why + ")";
        } else if (auto display = entry->open(settings, why)) {
            return display;
        } else {
            problem = quoted + " cannot open here (" + why + ")";
        }
    }
    std::string passedOver;  // why each display before "none" is not available here
    for (const DisplayEntry& entry : displayTable()) {
        if (entry.name == requested) continue;  // it has just failed
        std::string why;
        const bool showsNothing = entry.name == "none";
        // A display that is not available here is passed over in silence unless it was asked
        // for; one that should have opened and did not (a display server that does not answer)
        // is worth a line, since the user expected it. So is showing nothing where a person
        // waits at a terminal: without a word that looks like a hang.
        if (!entry.available(why)) {
            passedOver += (passedOver.empty() ? "" : "; ") + std::string(entry.name) + ": " + why;
            continue;
        }
        const bool personWaits = showsNothing && standardInputIsTerminal();
        if (personWaits && problem.empty() && requested.empty()) {
            problem = "no display can show the picture here (" + passedOver + ")";
        }
        if (!problem.empty()) {
            reportProblem(problem + "; choosing the \"" + std::string(entry.name) + "\" display" +
                          (personWaits ? ", which shows nothing: Enter in this terminal is a key, "
                                         "Ctrl+C ends the program"
                                       : ""));
        }
        if (auto display = entry.open(settings, why)) return display;
        problem = "the " + std::string(entry.name) + " display did not open (" + why + ")";
    }
    std::string why;
    return openNone(settings, why);
}

}  // namespace pc
