// The choice between kitty graphics, sixel and half blocks for what the terminal answered.
#include "display/terminal/terminal_choice.h"

#include <string>

namespace pc {

// `why` is written only when kitty or sixel is forced and the answers rule it out; in every other
// case it keeps what the caller passed in.
TerminalGraphics chooseGraphics(const TerminalAnswers& answers, bool cellSizeKnown,
                                std::optional<TerminalGraphics> forced, std::string& why) {
    const bool kitty = answers.kittyGraphics && cellSizeKnown;
    // An unanswered register query leaves colourRegisters at 0, so it rules sixel out just as too
    // small a count does.
    const bool sixel = answers.sixel && answers.colourRegisters >= 256 && cellSizeKnown;
    if (forced == TerminalGraphics::kBlocks) return TerminalGraphics::kBlocks;
    if (forced == TerminalGraphics::kKitty && !kitty) {
        why = !answers.kittyGraphics ? "the terminal did not accept the kitty graphics query"
                                     : "the terminal did not tell its cell size in pixels";
    } else if (forced == TerminalGraphics::kSixel && !sixel) {
        why = !answers.sixel ? "the terminal does not list sixel among its device attributes"
              : answers.colourRegisters < 256
                  ? "the terminal has fewer than 256 sixel colour registers (" +
                        std::to_string(answers.colourRegisters) + ")"
                  : "the terminal did not tell its cell size in pixels";
    } else if (forced == TerminalGraphics::kSixel) {
        // Returns here because the kitty test below comes first and would win on a terminal that
        // can do both; a forced kitty needs no such return.
        return TerminalGraphics::kSixel;
    }
    if (kitty) return TerminalGraphics::kKitty;
    if (sixel) return TerminalGraphics::kSixel;
    return TerminalGraphics::kBlocks;
}

}  // namespace pc
