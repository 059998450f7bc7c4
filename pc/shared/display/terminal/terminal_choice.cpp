#include "display/terminal/terminal_choice.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

#include "display/terminal/quiet_terminal.h"
#include "display/terminal/terminal_pixels_layout.h"
#include "settings/report.h"

namespace pc {
namespace {

bool cellSizeFromKernel(int& width, int& height) {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0 ||
        size.ws_xpixel == 0 || size.ws_ypixel == 0) {
        return false;
    }
    width = size.ws_xpixel / size.ws_col;
    height = size.ws_ypixel / size.ws_row;
    return width > 0 && height > 0;
}

}  // namespace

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

TerminalChoice chooseTerminalGraphics(std::string_view forced) {
    TerminalChoice choice;
    const char* tmux = std::getenv("TMUX");
    const bool insideTmux = tmux != nullptr && *tmux != '\0';
    std::string reason;
    if (forced == "blocks") {
        reason = "as VGAFX_TERMINAL asks";
    } else if (insideTmux && forced.empty()) {
        reason = "inside tmux, which shows no pixels of its own";
    } else {
        ReplyReader replies;
        {
            const QuietTerminal quiet;
            if (quiet.ready()) {
                replies = queryTerminal(STDIN_FILENO, STDOUT_FILENO, kReplyTimeoutMilliseconds);
            }
        }
        const TerminalAnswers& a = replies.answers();
        choice.colourRegisters = a.colourRegisters;
        const bool limitKnown = a.sixelMaxWidth > 0 && a.sixelMaxHeight > 0;
        choice.sixelMaxWidth = limitKnown ? a.sixelMaxWidth : kAssumedSixelMaxSize;
        choice.sixelMaxHeight = limitKnown ? a.sixelMaxHeight : kAssumedSixelMaxSize;
        choice.repliesPending = !a.attributesSeen;
        choice.replies = replies;
        if (!cellSizeFromKernel(choice.cellWidth, choice.cellHeight)) {
            choice.cellWidth = a.cellWidth;
            choice.cellHeight = a.cellHeight;
        }
        // A cell larger than any screen's is a terminal's mistake (or a hostile one): no
        // picture is placed by it.
        const bool cellSizePlausible =
            choice.cellWidth <= kLargestCellWidth && choice.cellHeight <= kLargestCellHeight;
        const bool cellSizeKnown =
            choice.cellWidth > 0 && choice.cellHeight > 0 && cellSizePlausible;
        std::string why;
        choice.graphics = chooseGraphics(a, cellSizeKnown, forced, why);
        if (!why.empty()) {
            reportProblem("VGAFX_TERMINAL=" + quotedValue(forced) + " cannot be honoured here (" +
                          why + "); choosing by what the terminal answers");
        }
        if (!cellSizePlausible) {
            reason = "as the terminal reported a cell of " + std::to_string(choice.cellWidth) +
                     " x " + std::to_string(choice.cellHeight) +
                     " pixels, larger than any screen's (at most " +
                     std::to_string(kLargestCellWidth) + " x " +
                     std::to_string(kLargestCellHeight) + ")";
        } else if (!a.attributesSeen) {
            reason = "the terminal did not answer within half a second";
        } else if (choice.graphics == TerminalGraphics::kBlocks) {
            reason = "the terminal answered without pixel graphics";
        } else {
            reason = "as the terminal answered";
        }
        if (!forced.empty() && why.empty() && cellSizePlausible) reason = "as VGAFX_TERMINAL asks";
    }
    reportProblem(std::string("terminal display: ") +
                  (choice.graphics == TerminalGraphics::kKitty   ? "kitty graphics"
                   : choice.graphics == TerminalGraphics::kSixel ? "sixel"
                                                                 : "half blocks") +
                  ", " + reason);
    return choice;
}

}  // namespace pc
