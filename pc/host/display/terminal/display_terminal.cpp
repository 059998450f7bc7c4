// The display `terminal`: upper half blocks on the alternate screen, in 24-bit colour where
// COLORTERM says the terminal has it and in the 256-colour palette otherwise. Capabilities come
// from the environment only: a query's reply would arrive on standard input and look like a key.
#include "display/terminal/display_terminal.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "display/terminal/display_terminal_cells.h"
#include "display/terminal/display_terminal_pixels.h"
#include "display/terminal/terminal_keyboard.h"
#include "display/terminal/terminal_output.h"
#include "display/terminal/terminal_probe.h"
#include "display/terminal/terminal_restore.h"
#include "machine/timing.h"
#include "settings/report.h"

namespace pc {
namespace {

ColourDepth depthFromEnvironment() {
    const char* colorterm = std::getenv("COLORTERM");
    if (colorterm != nullptr &&
        (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0)) {
        return ColourDepth::kTrueColour;
    }
    return ColourDepth::k256;
}

// The locale's value as the C library takes it for character types, and its name.
const char* ctypeLocale(const char*& variable) {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            variable = name;
            return value;
        }
    }
    variable = "LANG";
    return "";
}

bool namesUtf8(std::string_view name) {
    std::string lower;
    for (const char c : name)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

// The half block is U+2580, which only a UTF-8 terminal shows; the terminal's character set is
// the one the locale names. The program's own locale is left as it is: only looked at.
RowsPerCell rowsPerCellFromLocale() {
    const char* variable = nullptr;
    const char* value = ctypeLocale(variable);
    bool utf8 = false;
    if (locale_t locale = newlocale(LC_CTYPE_MASK, value, locale_t{}); locale != locale_t{}) {
        utf8 = namesUtf8(nl_langinfo_l(CODESET, locale));
        freelocale(locale);
    } else {
        utf8 = namesUtf8(value);  // a locale not installed here may still be the terminal's
    }
    if (utf8) return RowsPerCell::kTwo;
    static bool said = false;
    if (!said) {
        said = true;
        reportProblem(std::string("the locale (") + variable + "=" +
                      quotedValue(*value != '\0' ? value : "C") +
                      ") is not UTF-8, so the terminal cannot show half blocks; drawing one pixel "
                      "row per cell (a UTF-8 locale such as LANG=C.UTF-8 shows twice as many)");
    }
    return RowsPerCell::kOne;
}

class TerminalDisplay final : public Display {
  public:
    TerminalDisplay(bool squarePixels, ColourDepth depth, RowsPerCell rowsPerCell,
                    const TerminalChoice& choice)
        : squarePixels_(squarePixels),
          depth_(depth),
          rowsPerCell_(rowsPerCell),
          input_(choice.replies, choice.repliesPending) {}

    ~TerminalDisplay() override {
        input_.drainBeforeLeaving();
        terminal::giveBack(input_.keysRead());
        terminal::leave();
    }

    void refresh(const Frame& frame) override {
        stale_ |= frame.changed;
        if (broken_ || !terminal::readyToDraw()) return;
        const Clock::time_point start = Clock::now();
        if (terminal::takeRedrawRequest()) {
            measure();
            shown_.clear();  // draw every cell again
            output_.drop();  // what was left of the last frame is drawn over anyway
            clearFirst_ = true;
            stale_ = true;
        }
        // Not more often than the terminal can take (TerminalOutput::mayStartFrame).
        if (output_.busy()) {
            send();
            return;
        }
        if (!stale_) return;  // the terminal shows this screen already
        if (!output_.mayStartFrame(start)) return;
        stale_ = false;
        if (!colours_ || frame.palette != palette_) {
            palette_ = frame.palette;
            colours_ = cellColours(palette_, depth_);
        }
        sampleCells(frame.pixels, *colours_, box_, next_, rowsPerCell_);
        std::string& bytes = output_.nextFrame();
        if (clearFirst_) encodeBars(box_, columns_, rows_, depth_, bytes);
        clearFirst_ = false;
        encodeChanges(shown_, next_, box_, depth_, bytes);
        shown_.swap(next_);
        send();
        output_.frameMade(start, Clock::now());
    }

    bool keyWaiting() override { return keys_.pending() || input_.keyWaiting(); }
    void takeKeys(std::vector<BiosKey>& out) override { keys_.take(input_, out); }
    std::string whyNoKeys() override { return broken_ ? "the terminal is gone" : ""; }

    bool ownsStandardInput() const override { return true; }

  private:
    void measure() {
        winsize size{};
        columns_ = 80;
        rows_ = 24;
        // The drawing descriptor: standard output itself is held while the picture is shown.
        if (ioctl(terminal::drawingOutput(), TIOCGWINSZ, &size) == 0 && size.ws_col > 0 &&
            size.ws_row > 0) {
            // A terminal reporting more cells than any screen holds still gets a picture (and
            // bars) no larger than kMostColumns x kMostRows, made in milliseconds, not seconds.
            columns_ = std::min(int{size.ws_col}, kMostColumns);
            rows_ = std::min(int{size.ws_row}, kMostRows);
        }
        box_ = cellBox(columns_, rows_, squarePixels_);
    }

    void send() {
        if (!output_.pump()) broken_ = true;  // the terminal is gone; the keyboard sees its hang-up
    }

    const bool squarePixels_;
    const ColourDepth depth_;
    const RowsPerCell rowsPerCell_;
    QueriedInput input_;
    TerminalKeyboard keys_;  // keys, and the terminal's replies that came too late
    int columns_ = 80;       // the terminal's size, in cells
    int rows_ = 24;
    CellBox box_{0, 0, 1, 1};
    Palette palette_{};
    std::optional<CellColours> colours_;  // for palette_
    std::vector<Cell> shown_;             // what the terminal shows now; empty when not known
    std::vector<Cell> next_;
    TerminalOutput output_;
    bool clearFirst_ = false;  // the next frame starts by clearing the screen
    bool stale_ = true;        // a screen the terminal does not show yet
    bool broken_ = false;
};

}  // namespace

bool terminalAvailable(std::string& why) {
    if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) {
        why = "standard input and output are not both terminals";
        return false;
    }
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) {
        why = "TERM names no terminal that draws colours";
        return false;
    }
    return true;
}

std::unique_ptr<Display> openTerminal(const Settings& settings, std::string& why) {
    const TerminalChoice choice = chooseTerminalGraphics(settings.terminalGraphics);
    if (!terminal::enter(why)) return nullptr;
    if (choice.graphics != TerminalGraphics::kBlocks) {
        return openPixelTerminal(choice, settings.squarePixels);
    }
    const RowsPerCell rowsPerCell = rowsPerCellFromLocale();
    return std::make_unique<TerminalDisplay>(settings.squarePixels, depthFromEnvironment(),
                                             rowsPerCell, choice);
}

}  // namespace pc
