// The table of displays and the choice among them.
#include <array>
#include <string>

#include "display.h"
#include "display_none.h"
#include "display_terminal.h"
#include "display_window.h"
#include "report.h"

namespace pc {

// The order is the order of preference when openDisplay chooses by itself. The table is static, so
// the returned span stays valid.
std::span<const DisplayEntry> displayTable() {
    static const std::array<DisplayEntry, 3> table = {{
        {"window", windowAvailable, openWindow},
        {"terminal", terminalAvailable, openTerminal},
        {"none", noneAvailable, openNone},
    }};
    return table;
}

namespace {

// The display, or nullptr with the reason in `why`.
std::unique_ptr<Display> tryOpen(const DisplayEntry& entry, const Settings& settings,
                                 std::string& why) {
    return entry.available(why) ? entry.open(settings, why) : nullptr;
}

}  // namespace

// Tries the requested display first, then the others in table order. A bad request is reported but
// does not stop the program from getting a display.
std::unique_ptr<Display> openDisplay(const Settings& settings) {
    const std::string_view requested = settings.display;
    const auto table = displayTable();
    if (!requested.empty()) {
        bool known = false;
        for (const DisplayEntry& entry : table) {
            // Names must match exactly, so "Window" counts as unknown.
            if (entry.name != requested) continue;
            known = true;
            std::string why;
            if (auto display = tryOpen(entry, settings, why)) return display;
            reportProblem("VGAFX_DISPLAY=\"" + std::string(requested) + "\" cannot open here (" +
                          why + "); choosing another display");
        }
        // A known display that failed has already had its own report, so this one is for names
        // outside the table.
        if (!known) {
            std::string names;
            for (const DisplayEntry& entry : table) {
                names += (names.empty() ? "" : ", ") + std::string(entry.name);
            }
            reportProblem("VGAFX_DISPLAY=\"" + std::string(requested) +
                          "\" is not a display (known: " + names + "); choosing another display");
        }
    }
    // Failures here are passed over without a report. An unknown name matches no entry, so then
    // the whole table is tried.
    for (const DisplayEntry& entry : table) {
        if (entry.name == requested) continue;  // it has just failed
        std::string why;
        if (auto display = tryOpen(entry, settings, why)) return display;
    }
    std::string why;
    return openNone(settings, why);
}

}  // namespace pc
