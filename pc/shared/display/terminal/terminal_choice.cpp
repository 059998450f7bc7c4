#include "display/terminal/terminal_choice.h"

#include <cstdlib>

#include <string>

namespace pc {
const char* graphicsName(TerminalGraphics graphics) {
    switch (graphics) {
        case TerminalGraphics::kKitty:
            return "kitty";
        case TerminalGraphics::kSixel:
            return "sixel";
        case TerminalGraphics::kBlocks:
            break;
    }
    return "blocks";
}

TerminalGraphics chooseGraphics(const TerminalAnswers& answers, bool cellSizeKnown,
                                std::string_view forced, std::string& why) {
    const bool kitty = answers.kittyGraphics && cellSizeKnown;
    const bool sixel = answers.sixel && answers.colourRegisters >= 256 && cellSizeKnown;
    if (forced == "blocks") return TerminalGraphics::kBlocks;
    if (forced == "kitty" && !kitty) {
        why = !answers.kittyGraphics ? "the terminal did not accept the kitty graphics query"
                                     : "the terminal did not tell its cell size in pixels";
    } else if (forced == "sixel" && !sixel) {
        why = !answers.sixel ? "the terminal does not list sixel among its device attributes"
              : answers.colourRegisters < 256
                  ? "the terminal has fewer than 256 sixel colour registers (" +
                        std::to_string(answers.colourRegisters) + ")"
                  : "the terminal did not tell its cell size in pixels";
    } else if (forced == "sixel") {
        return TerminalGraphics::kSixel;
    }
    if (kitty) return TerminalGraphics::kKitty;
    if (sixel) return TerminalGraphics::kSixel;
    return TerminalGraphics::kBlocks;
}

}  // namespace pc
