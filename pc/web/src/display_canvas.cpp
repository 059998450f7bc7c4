// The web PC's one display, the page's canvas: it replaces the text console while the program is
// in mode 13h and gives way to it again when the program leaves.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <pc.h>

#include "display/display.h"
#include "machine/bios_key.h"
#include "machine/palette.h"
#include "machine/video_segment.h"
#include "page.h"
#include "platform.h"

namespace pc {
namespace {

// The palette as the canvas takes it: red, green and blue bytes of each of the 256 entries.
std::array<uint8_t, 256 * 3> canvasColours(const Palette& palette) {
    std::array<uint8_t, 256 * 3> rgb888{};
    for (size_t i = 0; i < palette.size(); ++i) {
        const Rgb888 c = toRgb888(palette[i]);
        rgb888[i * 3] = c.r;
        rgb888[i * 3 + 1] = c.g;
        rgb888[i * 3 + 2] = c.b;
    }
    return rgb888;
}

class CanvasDisplay final : public Display {
  public:
    explicit CanvasDisplay(const Settings& settings) : shown_(defaultPalette()) {
        // The canvas starts in the default DAC table's colours; refresh follows the DAC.
        vgafx_page_enter_graphics(canvasColours(shown_).data(), settings.squarePixels ? 1 : 0,
                                  settings.programName.c_str());
        vgafx_page_show(visibleScreen().data());
    }
    ~CanvasDisplay() override {
        // The canvas keeps the last screen as the program leaves it, for whoever looks at it.
        vgafx_page_show(visibleScreen().data());
        vgafx_page_leave_graphics();
    }
    CanvasDisplay(const CanvasDisplay&) = delete;
    CanvasDisplay& operator=(const CanvasDisplay&) = delete;

    void refresh(const Frame& frame) override {
        if (frame.palette != shown_) {
            shown_ = frame.palette;
            vgafx_page_set_palette(canvasColours(shown_).data());
        }
        vgafx_page_show(frame.pixels.data());
    }
    // The page's keyboard buffer holds its keys as BIOS words until they are taken.
    bool keyWaiting() override { return vgafx_page_key_waiting() != 0; }
    void takeKeys(std::vector<BiosKey>& out) override {
        for (int32_t word = vgafx_page_take_key(); word >= 0; word = vgafx_page_take_key()) {
            out.push_back({static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word & 0xFF)});
        }
    }
    std::string whyNoKeys() override { return {}; }  // a visitor can always press one
    bool hasOwnKeys() const override { return true; }

  private:
    Palette shown_;  // what the canvas draws with
};

bool canvasAvailable(std::string&) {
    return true;
}

std::unique_ptr<Display> openCanvas(const Settings& settings, std::string&) {
    return std::make_unique<CanvasDisplay>(settings);
}

}  // namespace

std::span<const DisplayEntry> displayTable() {
    static const std::array<DisplayEntry, 1> table = {{{"canvas", canvasAvailable, openCanvas}}};
    return table;
}

}  // namespace pc
