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

}  // namespace

std::unique_ptr<Display> openDisplay(const Settings& settings) {
    const std::string_view requested = settings.display;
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
    for (const DisplayEntry& entry : displayTable()) {
        if (entry.name == requested) continue;  // it has just failed
        std::string why;
        // A display that is not available here is passed over in silence unless it was asked
        // for; one that should have opened and did not (a display server that does not answer)
        // is worth a line, since the user expected it.
        if (!entry.available(why)) continue;
        if (!problem.empty()) {
            reportProblem(problem + "; choosing the \"" + std::string(entry.name) + "\" display");
        }
        if (auto display = entry.open(settings, why)) return display;
        problem = "the " + std::string(entry.name) + " display did not open (" + why + ")";
    }
    std::string why;
    return openNone(settings, why);
}

}  // namespace pc
