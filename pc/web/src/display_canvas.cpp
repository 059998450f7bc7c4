// The web PC's one display, the page's canvas: it replaces the text console while the program is
// in mode 13h and gives way to it again when the program leaves.
#include <array>
#include <cstdint>

#include <pc.h>

#include "display/display.h"
#include "machine/palette.h"
#include "machine/video_segment.h"
#include "page.h"
#include "platform.h"

namespace pc {
namespace {

// The DAC's 6-bit entries as the canvas's 8-bit bytes.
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
    // The canvas starts in the default DAC table's colours, which mode 13h installs.
    explicit CanvasDisplay(const Settings& settings) : palette_(defaultPalette()) {
        vgafx_page_enter_graphics(canvasColours(palette_).data(), settings.squarePixels ? 1 : 0,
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
        if (frame.palette != palette_) {  // the program changed the DAC
            palette_ = frame.palette;
            vgafx_page_set_palette(canvasColours(palette_).data());
        }
        vgafx_page_show(frame.pixels.data());
    }
    bool keyWaiting() override { return vgafx_page_key_waiting() != 0; }
    void takeKeys(std::vector<BiosKey>& out) override {
        for (int word = vgafx_page_take_key(); word >= 0; word = vgafx_page_take_key())
            out.push_back({static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)});
    }
    std::string whyNoKeys() override { return {}; }  // a person can always press one

  private:
    Palette palette_;  // what the canvas shows the indices in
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
