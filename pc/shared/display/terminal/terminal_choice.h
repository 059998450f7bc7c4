// How the `terminal` display draws: kitty graphics, sixel or half blocks, chosen by what the
// terminal answers to one burst of queries before the picture opens, or as VGAFX_TERMINAL asks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "display/terminal/terminal_query.h"
#include "settings/terminal_graphics.h"

namespace pc {

struct TerminalChoice {
    TerminalGraphics graphics = TerminalGraphics::kBlocks;
    int cellWidth = 0;  // one cell in pixels as the terminal gave it, 0 when not known
    int cellHeight = 0;
    int colourRegisters = 0;  // sixel colour registers the terminal has, 0 when not known
    int sixelMaxWidth = 0;    // the largest sixel image the terminal shows, in pixels
    int sixelMaxHeight = 0;
    ReplyReader replies;          // what was read while the replies were awaited: the keys
                                  // among them count, a reply cut short is still held
    bool repliesPending = false;  // asked, but the device attributes did not come in time
};

// The largest sixel image taken where the terminal does not tell its own: the smallest limit
// common terminals have (xterm's default), so that the picture is never an image that is dropped.
inline constexpr int kAssumedSixelMaxSize = 1000;

// The most the replies are awaited: a terminal that never answers delays the start by this.
inline constexpr int kReplyTimeoutMilliseconds = 500;

// The choice for these answers: kitty when the graphics query was answered OK, else sixel when
// the device attributes list it and there are at least 256 colour registers, else half blocks.
// `forced` (VGAFX_TERMINAL, when set) is taken when the answers allow it; otherwise `why` says
// why not and the choice is made as if nothing were forced.
TerminalGraphics chooseGraphics(const TerminalAnswers& answers, bool cellSizeKnown,
                                std::optional<TerminalGraphics> forced, std::string& why);

}  // namespace pc
