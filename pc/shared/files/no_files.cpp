// The screen files of a PC that writes none (the web page, which saves the screen itself): its
// settings drop the file settings, so there is never a recording or a last screen to write.
#include "files/mode_files.h"

namespace pc {

bool prepareRecording(const Settings&) {
    return false;
}

std::unique_ptr<ScreenRecorder> startRecording(const Settings&, bool, const Frame&) {
    return nullptr;
}

void writeLastScreen(const Settings&, const Frame&) {}

}  // namespace pc
