#include "display/terminal/display_terminal_pixels.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "display/terminal/terminal_keyboard.h"
#include "display/terminal/terminal_kitty.h"
#include "display/terminal/terminal_output.h"
#include "display/terminal/terminal_pixels_image.h"
#include "display/terminal/terminal_pixels_layout.h"
#include "display/terminal/terminal_probe.h"
#include "display/terminal/terminal_restore.h"
#include "display/terminal/terminal_sixel.h"
#include "machine/timing.h"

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
          blackRegister_(choice.colourRegisters > kSixelBlack),
          sixelLimit_{choice.sixelMaxWidth, choice.sixelMaxHeight},
          input_(choice.replies, choice.repliesPending) {
        // Every way out removes the image, so that none is left over the shell's text, and ends
        // a command a signal cut short, so that the way out is not taken as part of it.
        if (kitty_) terminal::setLeaveExtra(kKittyReset);
    }

    ~PixelTerminalDisplay() override {
        input_.drainBeforeLeaving();
        terminal::giveBack(input_.keysRead());
        terminal::leave();
        terminal::setLeaveExtra({});
    }

    void refresh(const Frame& frame) override {
        stale_ |= frame.changed;
        if (broken_ || !terminal::readyToDraw()) return;
        const Clock::time_point start = Clock::now();
        if (terminal::takeRedrawRequest()) {
            redraw_ = true;
            output_.drop();  // the picture is drawn whole again anyway
        }
        // Not more often than the terminal can take (TerminalOutput::mayStartFrame).
        if (output_.busy()) {
            send();
            return;
        }
        if (!stale_ && !redraw_) return;  // the terminal shows this screen already
        if (!output_.mayStartFrame(start)) return;
        stale_ = false;
        std::string& bytes = output_.nextFrame();
        if (redraw_) {
            redraw_ = false;
            place();
            drawWhole(frame, bytes);
        } else if (frame.palette != palette_) {
            palette_ = frame.palette;
            colours_ = screenColours(palette_);
            drawRects(frame.pixels, {{0, 0, scale_->width, scale_->height}}, bytes);
        } else {
            drawRects(frame.pixels,
                      changedRects(shown_, frame.pixels, *scale_, grid_.cellHeight,
                                   kitty_ ? 1 : grid_.cellWidth),
                      bytes);
        }
        shown_.assign(frame.pixels.begin(), frame.pixels.end());
        send();
        output_.frameMade(start, Clock::now());
    }

    bool keyWaiting() override { return keys_.pending() || input_.keyWaiting(); }
    void takeKeys(std::vector<BiosKey>& out) override { keys_.take(input_, out); }
    std::string whyNoKeys() override { return broken_ ? "the terminal is gone" : ""; }

    bool ownsStandardInput() const override { return true; }

  private:
    void place() {
        winsize size{};
        grid_ = {80, 24, knownCellWidth_, knownCellHeight_};
        // The drawing descriptor: standard output itself is held while the picture is shown.
        if (ioctl(terminal::drawingOutput(), TIOCGWINSZ, &size) == 0 && size.ws_col > 0 &&
            size.ws_row > 0) {
            grid_.columns = size.ws_col;
            grid_.rows = size.ws_row;
            if (size.ws_xpixel > 0 && size.ws_ypixel > 0) {
                grid_.cellWidth = size.ws_xpixel / size.ws_col;
                grid_.cellHeight = size.ws_ypixel / size.ws_row;
            }
        }
        // As placePicture takes them, so that the images go where it placed them.
        grid_.cellWidth = std::clamp(grid_.cellWidth, 1, kLargestCellWidth);
        grid_.cellHeight = std::clamp(grid_.cellHeight, 1, kLargestCellHeight);
        // A sixel image larger than the terminal's largest is not shown at all.
        placement_ = placePicture(grid_, squarePixels_, !kitty_, !kitty_,
                                  kitty_ ? PictureLimit{} : sixelLimit_);
        scale_.emplace(placement_.width, placement_.height);
    }

    static void moveTo(int column, int row, std::string& bytes) {
        bytes += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
    }

    void drawWhole(const Frame& frame, std::string& bytes) {
        palette_ = frame.palette;
        colours_ = screenColours(palette_);
        if (kitty_) bytes += kKittyReset;
        bytes += kBlackScreen;
        if (kitty_) {
            moveTo(placement_.column, placement_.row, bytes);
            appendKittyImage(frame.pixels, colours_, *scale_, placement_.offsetX,
                             placement_.offsetY, bytes);
        } else {
            drawRects(frame.pixels, {{0, 0, scale_->width, scale_->height}}, bytes);
        }
    }

    void drawRects(std::span<const uint8_t> pixels, const std::vector<PixelRect>& rects,
                   std::string& bytes) {
        for (const PixelRect& r : rects) {
            if (kitty_) {
                appendKittyEdit(pixels, colours_, *scale_, r, bytes);
            } else {
                // Rectangles start on cell corners, and so does the picture.
                moveTo(placement_.column + r.x / grid_.cellWidth,
                       placement_.row + r.y / grid_.cellHeight, bytes);
                // The picture's last text row is filled out in black below the picture.
                const bool last = r.y + r.height == scale_->height;
                int below =
                    last && blackRegister_
                        ? (grid_.cellHeight - scale_->height % grid_.cellHeight) % grid_.cellHeight
                        : 0;
                if (r.height + below > sixelLimit_.height) below = 0;  // still one image shown
                appendSixelImage(pixels, colours_, *scale_, r, below, bytes);
            }
        }
    }

    void send() {
        if (!output_.pump()) broken_ = true;  // the terminal is gone; the keyboard sees its hang-up
    }

    const bool kitty_;
    const bool squarePixels_;
    const int knownCellWidth_;
    const int knownCellHeight_;
    const bool blackRegister_;       // sixel: a register beyond the palette's 256 can be black
    const PictureLimit sixelLimit_;  // sixel: the largest image the terminal shows
    QueriedInput input_;
    TerminalKeyboard keys_;
    CellGrid grid_{80, 24, 1, 1};
    PixelPlacement placement_{};
    std::optional<PictureScale> scale_;
    Palette palette_{};
    ScreenColours colours_{};
    std::vector<uint8_t> shown_;  // the screen as the frames made so far leave the terminal
    TerminalOutput output_;
    bool redraw_ = true;
    bool stale_ = true;  // a screen the terminal does not show yet
    bool broken_ = false;
};

}  // namespace

std::unique_ptr<Display> openPixelTerminal(const TerminalChoice& choice, bool squarePixels) {
    return std::make_unique<PixelTerminalDisplay>(choice, squarePixels);
}

}  // namespace pc
