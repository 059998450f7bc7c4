// The screen files of a stay in mode 13h: what setVideoMode asks of the files room when the
// program enters and leaves the mode. A PC that writes no files (the web page) compiles
// files/no_files.cpp in place of files/mode_files.cpp.
#pragma once

#include <memory>

#include "machine/frame.h"
#include "machine/screen_recorder.h"
#include "settings/settings.h"

namespace pc {

// On entering the mode, before the display opens (and puts signal handlers of its own in place):
// whether VGAFX_RECORD asks for a recording, which is then started by startRecording.
bool prepareRecording(const Settings& settings);
// Once the display is open: the recording, or nullptr when it cannot start (after one line).
std::unique_ptr<ScreenRecorder> startRecording(const Settings& settings, bool displayShowsScreen,
                                               const Frame& first);
// On leaving the mode: the last screen, as the program leaves it, in VGAFX_SCREENSHOT and
// VGAFX_DUMP, and its palette in VGAFX_PALETTE_DUMP.
void writeLastScreen(const Settings& settings, const Frame& last);

}  // namespace pc
