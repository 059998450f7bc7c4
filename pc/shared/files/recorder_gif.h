// Records the screen as an animated GIF while the program is in mode 13h.
//
// Frames are taken either every N keyboard polls (the same file on every machine, whatever its
// speed) or on every second display refresh (what a viewer saw, at about 35 frames a second).
// Each frame stores only the rectangle that changed since the one before, and inside it only the
// changed pixels (the others are transparent), so a few shapes a frame cost a few hundred bytes.
// The file goes where openScreenFile says (a new file is put in place when the recording ends).
// Every whole frame reaches the file at once, followed by the GIF trailer, so that what is on
// the disk is always a valid GIF: a full disk, the file-size limit or a signal ends the file
// with the frames written so far.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/screen_files.h"
#include "machine/frame.h"
#include "machine/palette.h"
#include "machine/screen_recorder.h"

namespace pc {

class GifRecorder : public ScreenRecorder {
  public:
    // Without a display that shows the screen, frames are taken by polls: a 10 000-pass run of
    // the demo gives 101 frames (the cleared screen and one per 100 passes), about three seconds.
    static constexpr uint64_t kHeadlessPollsPerFrame = 100;

    // Starts a recording at path. pollsPerFrame 0 takes a frame on every second refresh(),
    // otherwise one on every pollsPerFrame-th poll(); either way a frame lasts two refreshes
    // when played. `first` is the first frame, and its palette becomes the file's.
    // A file that would grow past `mostBytes` (0: no limit) ends with the frames that fit.
    // Returns nullptr, after one line on standard error, when the file cannot be started.
    static std::unique_ptr<GifRecorder> start(const std::string& path, uint64_t pollsPerFrame,
                                              const Frame& first, uint64_t mostBytes = 0);
    GifRecorder(const GifRecorder&) = delete;
    GifRecorder& operator=(const GifRecorder&) = delete;
    // Ends the file with the frames taken so far if finish was not called.
    ~GifRecorder() override;

    // Called on every keyboard poll and on every display refresh; each takes a frame when due.
    void poll(const Frame& frame) override {
        if (pollsPerFrame_ != 0 && ++ticks_ % pollsPerFrame_ == 0) take(frame);
    }
    void refreshed(const Frame& frame) override {
        if (pollsPerFrame_ == 0 && ++ticks_ % 2 == 0) take(frame);
    }

    // Takes `last` as the final frame, holds it for a second so that a looping viewer shows the
    // end before starting again, and puts the file in place. False (after one line on standard
    // error) when the file could not be written whole.
    bool finish(const Frame& last) override;

  private:
    GifRecorder(std::string path, ScreenFileTarget file, uint64_t pollsPerFrame,
                const Palette& palette);
    void take(const Frame& frame);
    bool sameAsPending(const Frame& frame) const;
    bool writePending();
    bool flush();
    bool close();
    void endEarly(int error);
    void endAtLimit();
    void release();

    std::string path_;
    ScreenFileTarget file_;  // where the bytes go; a new file is put in place at the end
    uint64_t pollsPerFrame_;
    std::vector<uint8_t> unwritten_;  // what was encoded since the last whole frame
    int64_t written_ = 0;             // bytes of whole frames in the file, before the trailer
    uint64_t framesWritten_ = 0;
    uint64_t mostBytes_ = 0;    // 0: no limit
    uint64_t ticks_ = 0;        // polls or refreshes seen
    uint64_t framesTaken_ = 0;  // frames taken, for the delay schedule
    bool open_ = false;         // false once closed or failed
    Palette filePalette_;       // the file's global colour table
    // The frame taken last is held back until the next one differs, so that a still screen
    // becomes one frame with a longer delay.
    std::vector<uint8_t> pending_;
    Palette pendingPalette_{};
    uint32_t pendingDelay_ = 0;
    bool havePending_ = false;
    // What a viewer shows after the frames written so far.
    std::vector<uint8_t> shown_;
    Palette shownPalette_{};
    bool haveShown_ = false;
};

}  // namespace pc
