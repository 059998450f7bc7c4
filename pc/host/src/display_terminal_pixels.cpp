/*
 * Shows the screen as real pixels in a terminal, through kitty graphics or sixel. refresh compares
 * each frame with shown_, encodes what changed into pending_, and flush writes as much as the
 * terminal accepts. A new frame is encoded only after pending_ has gone out, so changes build on a
 * picture the terminal has received in full. A redraw measures the terminal again through place,
 * which must run before anything uses scale_. A failed write sets broken_, and drawing then stops
 * for good.
 */
#include "display_terminal_pixels.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <vector>

#include "machine.h"
#include "terminal_kitty.h"
#include "terminal_pixels_image.h"
#include "terminal_pixels_layout.h"
#include "terminal_restore.h"
#include "terminal_sixel.h"

namespace pc {
namespace {

// Default colours, then the screen erased in black (not in the terminal's own background, which
// may be light), so that the picture has black around it.
constexpr char kBlackScreen[] = "\x1b[0m\x1b[48;2;0;0;0m\x1b[2J\x1b[0m";

class PixelTerminalDisplay final : public Display {
  public:
    PixelTerminalDisplay(const TerminalChoice& choice, bool squarePixels)
        : kitty_(choice.graphics == TerminalGraphics::kKitty),
          squarePixels_(squarePixels),
          knownCellWidth_(choice.cellWidth),
          knownCellHeight_(choice.cellHeight),
          keyTyped_(choice.keyTyped) {}

    ~PixelTerminalDisplay() override {
        // What was started is finished, so that the terminal is not left inside an image.
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(500);
        // Waits in slices of at most 50 ms, so a terminal that stops reading delays the exit by
        // about half a second, not forever.
        while (!pending_.empty() && !broken_ && Clock::now() < deadline) {
            pollfd fd{STDOUT_FILENO, POLLOUT, 0};
            poll(&fd, 1, 50);
            flush();
        }
        if (kitty_ && !broken_) {
            pending_ = kKittyDeleteAll;
            flush();
        }
        terminal::leave();
    }

    void refresh(const Frame& frame) override {
        if (broken_ || !terminal::readyToDraw()) return;
        // Kept in redraw_ because the returns below can put the drawing off to a later call.
        if (terminal::takeRedrawRequest()) redraw_ = true;
        if (!flush()) return;  // the terminal has not taken the last frame yet
        const Clock::time_point start = Clock::now();
        if (start < nextFrame_) return;
        // Comes before the palette test because drawWhole also takes over the new palette.
        if (redraw_) {
            redraw_ = false;
            place();
            drawWhole(frame);
        } else if (frame.palette != palette_) {
            // New colours change the picture even where the pixel bytes are the same, which
            // changedRects compares, so the whole picture is sent.
            palette_ = frame.palette;
            colours_ = screenColours(palette_);
            drawRects(frame.pixels, {{0, 0, scale_->width, scale_->height}});
        } else {
            // Sixel images are placed by moving the cursor, so their rectangles follow the cell
            // grid; kitty edits take a pixel position and can be narrower.
            drawRects(frame.pixels, changedRects(shown_, frame.pixels, *scale_, grid_.cellHeight,
                                                 kitty_ ? 1 : grid_.cellWidth));
        }
        // Recorded even if the flush below leaves bytes over: no later frame is compared until
        // those are out.
        shown_.assign(frame.pixels.begin(), frame.pixels.end());
        flush();
        // A frame may take at most 1/kBudget of the time, so a slow terminal gets fewer frames.
        const Clock::time_point end = Clock::now();
        // A frame that took 4 ms is followed by a pause of 196 ms: 4 of every 200 ms.
        nextFrame_ = end + (end - start) * (kBudget - 1);
    }

    bool keyWaiting() override {
        // keyTyped_ is const, so a key noted when the display was chosen keeps this true from then
        // on.
        if (keyTyped_) return true;
        pollfd fd{STDIN_FILENO, POLLIN, 0};
        if (poll(&fd, 1, 0) != 1) return false;
        return (fd.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
    }

    bool ownsStandardInput() const override { return true; }

  private:
    void place() {
        winsize size{};
        // Fallback for when the size cannot be read: 80 x 24, with the cell size found when the
        // display was chosen. That cell size also stays when the terminal reports its columns and
        // rows but no pixels.
        grid_ = {80, 24, knownCellWidth_, knownCellHeight_};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
            grid_.columns = size.ws_col;
            grid_.rows = size.ws_row;
            if (size.ws_xpixel > 0 && size.ws_ypixel > 0) {
                grid_.cellWidth = size.ws_xpixel / size.ws_col;
                grid_.cellHeight = size.ws_ypixel / size.ws_row;
            }
        }
        // The divisions above can give 0, and drawRects divides by these.
        grid_.cellWidth = std::max(grid_.cellWidth, 1);
        grid_.cellHeight = std::max(grid_.cellHeight, 1);
        placement_ = placePicture(grid_, squarePixels_, !kitty_, !kitty_);
        scale_.emplace(placement_.width, placement_.height);
    }

    void moveTo(int column, int row) {
        // Terminal positions count from 1, while the grid counts from 0.
        pending_ += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
    }

    void drawWhole(const Frame& frame) {
        palette_ = frame.palette;
        colours_ = screenColours(palette_);
        // Old images go before the screen is blackened and the new one is placed, so a picture
        // from an earlier layout does not remain.
        if (kitty_) pending_ += kKittyDeleteAll;
        pending_ += kBlackScreen;
        if (kitty_) {
            moveTo(placement_.column, placement_.row);
            appendKittyImage(frame.pixels, colours_, *scale_, placement_.offsetX,
                             placement_.offsetY, pending_);
        } else {
            drawRects(frame.pixels, {{0, 0, scale_->width, scale_->height}});
        }
    }

    void drawRects(std::span<const uint8_t> pixels, const std::vector<PixelRect>& rects) {
        for (const PixelRect& r : rects) {
            if (kitty_) {
                // Edits the image that drawWhole placed, so no cursor move is needed.
                appendKittyEdit(pixels, colours_, *scale_, r, pending_);
            } else {
                // Rectangles start on cell corners, and so does the picture.
                moveTo(placement_.column + r.x / grid_.cellWidth,
                       placement_.row + r.y / grid_.cellHeight);
                appendSixelImage(pixels, colours_, *scale_, r, pending_);
            }
        }
    }

    // Writes what the terminal takes without waiting; true when nothing is left.
    bool flush() {
        // sent_ marks how far the text has gone out, so a partial write resumes at the right byte,
        // even in a later refresh.
        while (sent_ < pending_.size()) {
            const ssize_t n =
                ::write(STDOUT_FILENO, pending_.data() + sent_, pending_.size() - sent_);
            if (n < 0 && errno == EINTR) continue;
            // The rest stays in pending_ for the next call.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
            if (n <= 0) {
                broken_ = true;  // the terminal is gone; the keyboard sees its hang-up
                pending_.clear();
                sent_ = 0;
                return false;
            }
            sent_ += static_cast<size_t>(n);
        }
        pending_.clear();
        sent_ = 0;
        return true;
    }

    static constexpr int kBudget = 50;

    const bool kitty_;
    const bool squarePixels_;
    const int knownCellWidth_;
    const int knownCellHeight_;
    const bool keyTyped_;
    CellGrid grid_{80, 24, 1, 1};
    PixelPlacement placement_{};
    // Empty until place() runs; redraw_ starts true, so the first frame drawn fills it.
    std::optional<PictureScale> scale_;
    Palette palette_{};
    ScreenColours colours_{};
    std::vector<uint8_t> shown_;  // the screen the terminal shows (or will, once pending_ is out)
    std::string pending_;
    size_t sent_ = 0;
    Clock::time_point nextFrame_{};
    bool redraw_ = true;
    bool broken_ = false;
};

}  // namespace

std::unique_ptr<Display> openPixelTerminal(const TerminalChoice& choice, bool squarePixels) {
    return std::make_unique<PixelTerminalDisplay>(choice, squarePixels);
}

}  // namespace pc
