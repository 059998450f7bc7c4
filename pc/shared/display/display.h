// A display shows segment A000h in the installed palette. It is opened when the program enters
// mode 13h, refreshed from the keyboard poll about 70 times a second, and closed when the program
// leaves the mode. Displays come from a small table; display_none.cpp is the template.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/bios_key.h"
#include "machine/frame.h"
#include "machine/palette.h"
#include "platform.h"
#include "settings/settings.h"

namespace pc {

class Display {
  public:
    virtual ~Display() = default;
    // Shows the frame. Called from the keyboard poll when a refresh is due, never per store.
    virtual void refresh(const Frame& frame) = 0;
    // True while a key pressed in this display has not been taken by takeKeys, and once no key
    // can come from it any more (the window closed): a program that polls then goes on.
    virtual bool keyWaiting() = 0;
    // Adds the keys pressed since the last call to `out`, oldest first, as the BIOS codes them.
    // Called only when the program asks which key it was (getch(), INT 16h), so that a display
    // reading a terminal leaves the keys of a program that only polls to the shell.
    virtual void takeKeys(std::vector<BiosKey>& out) { (void)out; }
    // Why no key can come from this display any more (the window was closed); empty while one
    // can. A display without keys of its own says so too.
    virtual std::string whyNoKeys() { return "the display has no keys"; }
    // True when the display reads standard input itself, so the keyboard leaves it alone.
    virtual bool ownsStandardInput() const { return false; }
    // True when the display has keys of its own (a window): standard input that is a file, a
    // pipe or at its end then makes no key, since it is not where a person types.
    virtual bool hasOwnKeys() const { return false; }
    // False for a display that shows nothing; recordings then follow polls, not refreshes.
    virtual bool showsScreen() const { return true; }
};

// `available` and `open` put the reason into `why` when they fail.
struct DisplayEntry {
    std::string_view name;
    bool (*available)(std::string& why);  // can this display open here and now?
    // Opens the display with the PC's settings; nullptr when it fails to open after all.
    std::unique_ptr<Display> (*open)(const Settings& settings, std::string& why);
};

// Opens the display `requested` names, or the best available one when it is empty. A display that
// is unknown or cannot open gets one line on standard error and the best other one is taken.
std::unique_ptr<Display> openDisplay(const Settings& settings);

}  // namespace pc
