// The screen files of a stay in mode 13h: the recording from entry to exit, and the last screen.
#include "files/mode_files.h"

#include "files/recorder_gif.h"
#include "files/screen_files.h"
#include "platform.h"

namespace pc {

bool prepareRecording(const Settings& settings) {
    if (settings.recordPath.empty()) return false;
    // Nothing is opened yet: a path that cannot be opened shows up only in startRecording.
    recording_signals::noteDefaults();
    return true;
}

std::unique_ptr<ScreenRecorder> startRecording(const Settings& settings, bool displayShowsScreen,
                                               const Frame& first) {
    // A set recordPolls wins even when it is 0; only an unset one depends on displayShowsScreen.
    const uint64_t polls =
        settings.recordPolls.value_or(displayShowsScreen ? 0 : GifRecorder::kHeadlessPollsPerFrame);
    // Megabytes are decimal: 5 gives 5,000,000 bytes. Unset gives 0, which GifRecorder takes as no
    // limit.
    const uint64_t most = settings.recordMegabytes.value_or(0) * 1'000'000;
    return GifRecorder::start(settings.recordPath, polls, first, most);
}

// An empty path skips its own file only.
void writeLastScreen(const Settings& settings, const Frame& last) {
    if (!settings.screenshotPath.empty()) writeScreenshot(settings.screenshotPath, last);
    if (!settings.dumpPath.empty()) writeDump(settings.dumpPath, last.pixels);
    if (!settings.paletteDumpPath.empty()) writePaletteDump(settings.paletteDumpPath, last.palette);
}

}  // namespace pc
