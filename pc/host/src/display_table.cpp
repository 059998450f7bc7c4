// The table of displays and the choice among them.
#include <array>
#include <string>

#include "display.h"
#include "display_none.h"
#include "settings.h"

namespace pc {

std::span<const DisplayEntry> displayTable() {
    static const std::array<DisplayEntry, 1> table = {{
        {"none", noneAvailable, openNone},
    }};
    return table;
}

std::unique_ptr<Display> openDisplay(std::string_view requested) {
    const auto table = displayTable();
    if (!requested.empty()) {
        bool known = false;
        for (const DisplayEntry& entry : table) {
            if (entry.name != requested) continue;
            known = true;
            if (entry.available()) {
                if (auto display = entry.open()) return display;
            }
            reportProblem("VGAFX_DISPLAY=\"" + std::string(requested) +
                          "\" cannot open here; choosing another display");
        }
        if (!known) {
            std::string names;
            for (const DisplayEntry& entry : table) names += (names.empty() ? "" : ", ") + std::string(entry.name);
            reportProblem("VGAFX_DISPLAY=\"" + std::string(requested) +
                          "\" is not a display (known: " + names + "); choosing another display");
        }
    }
    for (const DisplayEntry& entry : table) {
        if (!entry.available()) continue;
        if (auto display = entry.open()) return display;
    }
    return openNone();
}

}  // namespace pc
