#include "files/recorder_gif.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <pc.h>

#include "files/gif_writer.h"
#include "files/screen_files.h"
#include "machine/timing.h"
#include "platform.h"
#include "settings/report.h"

namespace pc {
namespace {

constexpr int kWidth = kScreenWidth;
constexpr int kHeight = kScreenHeight;
constexpr uint32_t kMaxDelay = 65535;  // the GIF delay field is 16 bits of hundredths
constexpr uint32_t kHoldLast = 100;    // the last screen stays a second longer

// A frame stands for two refreshes of mode 13h, about 2.854 hundredths of a second. Delays are
// whole hundredths, so frame i gets the difference of the rounded times at which it starts and
// ends: mostly 3, sometimes 2, never less than 2 (browsers slow down shorter delays), and the
// animation keeps the true pace of about 35 frames a second over any length.
constexpr int64_t kFrameNs = 2 * kRefreshInterval.count();
constexpr int64_t kHundredthNs = 10'000'000;

uint32_t scheduledDelay(uint64_t frame) {
    const auto roundedEnd = [](uint64_t f) {
        return (static_cast<int64_t>(f) * kFrameNs + kHundredthNs / 2) / kHundredthNs;
    };
    return static_cast<uint32_t>(roundedEnd(frame + 1) - roundedEnd(frame));
}

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom are one past the last
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
};

// The smallest rectangle holding every pixel in which the two screens differ.
Rect changedRect(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
    Rect r{kWidth, kHeight, 0, 0};
    for (int y = 0; y < kHeight; ++y) {
        const uint8_t* a = before.data() + y * kWidth;
        const uint8_t* b = after.data() + y * kWidth;
        if (std::memcmp(a, b, kWidth) == 0) continue;
        // The rows differ, so both searches stop inside the row.
        int first = 0;
        while (a[first] == b[first]) {
            ++first;
        }
        int last = kWidth - 1;
        while (a[last] == b[last]) {
            --last;
        }
        r.left = std::min(r.left, first);
        r.right = std::max(r.right, last + 1);
        r.top = std::min(r.top, y);
        r.bottom = y + 1;
    }
    return r;
}

// A colour index that no changed pixel of the rectangle uses, to mark the unchanged ones as
// transparent; kGifNoTransparency when all 256 are in use.
int unusedIndex(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after,
                const Rect& r) {
    bool used[256] = {};
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const size_t i = static_cast<size_t>(y * kWidth + x);
            if (before[i] != after[i]) used[after[i]] = true;
        }
    }
    for (int c = 0; c < 256; ++c) {
        if (!used[c]) return c;
    }
    return kGifNoTransparency;
}

void reportWriteProblem(const std::string& path, const std::string& why,
                        const std::string& outcome = "no recording is kept") {
    reportCannotWrite("VGAFX_RECORD", path, why, outcome);
    noteScreenFileFailed();
}

// GIF's pixel aspect byte: (value + 15) / 64 is width over height; mode 13h pixels are 5 wide
// for 6 tall, and 38 gives 53 / 64, the nearest.
constexpr uint8_t kAspectByte = 38;

}  // namespace

std::unique_ptr<GifRecorder> GifRecorder::start(const std::string& path, uint64_t pollsPerFrame,
                                                const Frame& first, uint64_t mostBytes) {
    ScreenFileTarget file = openScreenFile(path);
    if (file.fd < 0) {
        reportWriteProblem(path, file.problem);
        return nullptr;
    }
    std::unique_ptr<GifRecorder> recorder(
        new GifRecorder(path, std::move(file), pollsPerFrame, first.palette));
    recorder->open_ = true;
    recorder->mostBytes_ = mostBytes;
    const RgbBytes colors = toRgbBytes(first.palette);
    putGifHeader(recorder->unwritten_, kWidth, kHeight, colors, kAspectByte);
    putGifLoopForever(recorder->unwritten_);
    if (!recorder->flush()) return nullptr;
    recording_signals::arm(recorder->file_);
    recorder->take(first);
    return recorder;
}

GifRecorder::GifRecorder(std::string path, ScreenFileTarget file, uint64_t pollsPerFrame,
                         const Palette& palette)
    : path_(std::move(path)),
      file_(std::move(file)),
      pollsPerFrame_(pollsPerFrame),
      filePalette_(palette),
      pending_(kScreenBytes),
      shown_(kScreenBytes) {}

// Writes what was encoded since the last whole frame, followed by the trailer, over the
// trailer written last; a stream that cannot seek gets the trailer only at the end.
bool GifRecorder::flush() {
    // With the trailer, which every file gets.
    const uint64_t size = static_cast<uint64_t>(written_) + unwritten_.size() + 1;
    if (mostBytes_ != 0 && size > mostBytes_ && framesWritten_ > 0) {
        endAtLimit();
        return false;
    }
    if (file_.ownFile) unwritten_.push_back(';');
    const int error = writeScreenFileBytes(file_, unwritten_.data(), unwritten_.size(),
                                           file_.ownFile ? written_ : -1);
    if (error != 0) {
        endEarly(error);
        return false;
    }
    written_ += static_cast<int64_t>(unwritten_.size()) - (file_.ownFile ? 1 : 0);
    unwritten_.clear();
    recording_signals::setEnd(written_);
    return true;
}

// The file cannot take more (a full disk, the file-size limit, a closed pipe): it ends with the
// trailer after the last whole frame and goes in place.
void GifRecorder::endEarly(int error) {
    recording_signals::disarm();
    open_ = false;
    const auto whole = static_cast<unsigned long long>(framesWritten_);
    bool kept = false;
    if (file_.ownFile && written_ > 0) {
        static const uint8_t kTrailer = ';';
        kept = writeScreenFileBytes(file_, &kTrailer, 1, written_) == 0 &&
               truncateScreenFile(file_, written_ + 1) == 0 && commitScreenFile(file_) == 0;
    }
    closeScreenFile(file_);
    if (!kept) abandonScreenFile(file_);
    reportWriteProblem(path_, writeErrorText(error),
                       kept ? "the recording ends with the " + std::to_string(whole) +
                                  (whole == 1 ? " frame" : " frames") + " written before"
                       : file_.ownFile ? "no recording is kept"
                                       : "the recording stops");
}

// The next frame would take the file past VGAFX_RECORD_MB: it ends with the frames before.
void GifRecorder::endAtLimit() {
    const uint64_t whole = framesWritten_;
    unwritten_.clear();
    havePending_ = false;
    if (!close()) return;
    reportProblem("VGAFX_RECORD=" + quotedValue(path_) + " reached VGAFX_RECORD_MB=" +
                  std::to_string(mostBytes_ / 1'000'000) + "; the recording ends with the " +
                  std::to_string(whole) + (whole == 1 ? " frame" : " frames") + " written before");
}

// Drops a file that never got a frame.
void GifRecorder::release() {
    recording_signals::disarm();
    closeScreenFile(file_);
    abandonScreenFile(file_);
}

GifRecorder::~GifRecorder() {
    if (!open_) {
        if (file_.fd >= 0) release();
        return;
    }
    pendingDelay_ = std::min(pendingDelay_ + kHoldLast, kMaxDelay);
    close();
}

void GifRecorder::take(const Frame& frame) {
    if (!open_) return;
    const uint32_t delay = scheduledDelay(framesTaken_++);
    if (sameAsPending(frame) && pendingDelay_ + delay <= kMaxDelay) {
        pendingDelay_ += delay;
        return;
    }
    if (havePending_ && !writePending()) return;
    std::copy(frame.pixels.begin(), frame.pixels.end(), pending_.begin());
    pendingPalette_ = frame.palette;
    pendingDelay_ = delay;
    havePending_ = true;
}

bool GifRecorder::sameAsPending(const Frame& frame) const {
    return havePending_ && frame.palette == pendingPalette_ &&
           std::equal(frame.pixels.begin(), frame.pixels.end(), pending_.begin());
}

bool GifRecorder::writePending() {
    // A new palette changes the colour of every pixel shown, so the whole screen is stored.
    const bool whole = !haveShown_ || pendingPalette_ != shownPalette_;
    Rect r = whole ? Rect{0, 0, kWidth, kHeight} : changedRect(shown_, pending_);
    // Only a still screen longer than the longest delay gets here unchanged: one pixel is
    // repeated to carry the next delay.
    if (r.empty()) r = {0, 0, 1, 1};
    const int transparent = whole ? kGifNoTransparency : unusedIndex(shown_, pending_, r);
    putGifFrameControl(unwritten_, static_cast<uint16_t>(pendingDelay_), transparent);

    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(r.width() * r.height()));
    for (int y = r.top; y < r.bottom; ++y) {
        const uint8_t* now = pending_.data() + y * kWidth;
        uint8_t* before = shown_.data() + y * kWidth;
        for (int x = r.left; x < r.right; ++x) {
            const bool unchanged = transparent != kGifNoTransparency && now[x] == before[x];
            pixels.push_back(unchanged ? static_cast<uint8_t>(transparent) : now[x]);
            before[x] = now[x];
        }
    }
    // Frames in the file's palette use its global table; others bring their own.
    const RgbBytes colors = toRgbBytes(pendingPalette_);
    const bool ownTable = pendingPalette_ != filePalette_;
    putGifImage(unwritten_, {static_cast<uint16_t>(r.left), static_cast<uint16_t>(r.top),
                             static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height()),
                             ownTable ? colors.data() : nullptr, pixels});
    shownPalette_ = pendingPalette_;
    haveShown_ = true;
    havePending_ = false;
    if (!flush()) return false;
    ++framesWritten_;
    return true;
}

bool GifRecorder::finish(const Frame& last) {
    // Leaving the mode is not a tick of the frame clock: a screen that has not changed since the
    // last frame only extends that frame by the hold.
    if (!sameAsPending(last)) take(last);
    if (!open_) return false;
    pendingDelay_ = std::min(pendingDelay_ + kHoldLast, kMaxDelay);
    return close();
}

bool GifRecorder::close() {
    if (havePending_ && !writePending()) return false;
    open_ = false;
    // A file of this recording alone has its trailer after every frame already.
    if (!file_.ownFile) {
        static const uint8_t kTrailer = ';';
        if (const int e = writeScreenFileBytes(file_, &kTrailer, 1, -1); e != 0) {
            release();
            reportWriteProblem(path_, writeErrorText(e), "the recording is cut short");
            return false;
        }
    }
    // On the disk before it goes in place, and in place before a signal could end the program
    // half way: the handlers go only once it is.
    if (const int error = recording_signals::commitAndDisarm(file_); error != 0) {
        release();
        reportWriteProblem(path_, writeErrorText(error));
        return false;
    }
    closeScreenFile(file_);
    return true;
}

}  // namespace pc
