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

class CanvasDisplay final : public Display {
  public:
    explicit CanvasDisplay(const Settings& settings) {
        // The canvas shows the 256 indices in the default DAC table's colours, as 8-bit bytes.
        const Palette palette = defaultPalette();
        std::array<uint8_t, 256 * 3> rgb888{};
        for (size_t i = 0; i < palette.size(); ++i) {
            const Rgb888 c = toRgb888(palette[i]);
            rgb888[i * 3] = c.r;
            rgb888[i * 3 + 1] = c.g;
            rgb888[i * 3 + 2] = c.b;
        }
        vgafx_page_enter_graphics(rgb888.data(), settings.squarePixels ? 1 : 0,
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

    void refresh(const Frame& frame) override { vgafx_page_show(frame.pixels.data()); }
    bool keyWaiting() override { return vgafx_page_key_waiting() != 0; }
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
