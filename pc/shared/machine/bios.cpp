// INT 10h AH=00h/0Ch/0Dh/0Fh, AX=1010h/1015h; INT 16h AH=00h/01h; INT 1Ah AH=00h.
#include "machine/bios.h"

#include <cstdio>
#include <string>

#include "machine/timer.h"

namespace pc {
namespace {

using R = Registers;

constexpr uint16_t kColumns = 320;  // mode 13h
constexpr uint16_t kRows = 200;

std::string hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*Xh", digits, value);
    return text;
}

// INT 10h AH=0Ch and AH=0Dh address the screen by column (CX) and row (DX); mode 13h only.
bool screenOffset(Motherboard& board, const Registers& r, uint16_t& offset) {
    const uint16_t column = r.word(R::kCx);
    const uint16_t row = r.word(R::kDx);
    if (board.videoMode() != 0x13 || column >= kColumns || row >= kRows) return false;
    offset = static_cast<uint16_t>(row * kColumns + column);
    return true;
}

bool video(Motherboard& board, Registers& r) {
    uint16_t offset = 0;
    switch (r.byte(R::kAh)) {
        case 0x00:  // set video mode AL: 13h and 03h are the modes this PC has
            if (r.byte(R::kAl) != 0x13 && r.byte(R::kAl) != 0x03) {
                board.reportOnce("INT 10h AX=" + hex(r.word(R::kAx), 4));
                return false;
            }
            board.setVideoMode(r.byte(R::kAl));
            return true;
        case 0x0C:  // write pixel AL at CX, DX
            if (screenOffset(board, r, offset)) board.setScreenByte(offset, r.byte(R::kAl));
            return true;
        case 0x0D:  // read pixel at CX, DX into AL
            r.setByte(R::kAl, screenOffset(board, r, offset) ? board.screenByte(offset) : 0);
            return true;
        case 0x0F: {  // current mode in AL, columns in AH, page in BH
            const uint8_t mode = board.videoMode();
            r.setByte(R::kAl, mode);
            r.setByte(R::kAh, mode == 0x13 ? 40 : 80);
            r.setByte(R::kBh, 0);
            return true;
        }
        case 0x10:
            if (r.byte(R::kAl) == 0x10) {  // set DAC register BX to DH red, CH green, CL blue
                board.dac().set(static_cast<uint8_t>(r.word(R::kBx)),
                                {r.byte(R::kDh), r.byte(R::kCh), r.byte(R::kCl)});
                return true;
            }
            if (r.byte(R::kAl) == 0x15) {  // read DAC register BL into DH, CH, CL
                const Rgb666 c = board.dac().get(r.byte(R::kBl));
                r.setByte(R::kDh, c.r);
                r.setByte(R::kCh, c.g);
                r.setByte(R::kCl, c.b);
                return true;
            }
            board.reportOnce("INT 10h AX=" + hex(r.word(R::kAx), 4));
            return false;
        default:
            board.reportOnce("INT 10h AH=" + hex(r.byte(R::kAh), 2));
            return false;
    }
}

bool keyboard(Motherboard& board, Registers& r) {
    switch (r.byte(R::kAh)) {
        case 0x00:  // wait for a key and take it: AH scan code, AL ASCII code
        case 0x10:  // the same on an enhanced keyboard
            r.setWord(R::kAx, board.waitForKey().word());
            return true;
        case 0x01:  // is a key waiting? ZF clear and the key in AX if so, ZF set if not
        case 0x11: {
            const std::optional<BiosKey> key = board.keyWaiting();
            if (key) r.setWord(R::kAx, key->word());
            r.setFlag(R::kZeroFlag, !key);
            return true;
        }
        default:
            board.reportOnce("INT 16h AH=" + hex(r.byte(R::kAh), 2));
            return false;
    }
}

bool timerService(Motherboard& board, Registers& r) {
    if (r.byte(R::kAh) != 0x00) {
        board.reportOnce("INT 1Ah AH=" + hex(r.byte(R::kAh), 2));
        return false;
    }
    // Ticks since midnight in CX:DX; AL non-zero when a midnight has passed since the last call.
    const uint64_t ticks = board.timerTicks();
    const uint64_t days = ticks / timer::kTicksPerDay;
    const auto today = static_cast<uint32_t>(ticks % timer::kTicksPerDay);
    r.setWord(R::kCx, static_cast<uint16_t>(today >> 16));
    r.setWord(R::kDx, static_cast<uint16_t>(today));
    r.setByte(R::kAl, days != board.timerDaysTold ? 1 : 0);
    board.timerDaysTold = days;
    return true;
}

}  // namespace

void callInterrupt(Motherboard& board, int number, Registers& r) {
    bool provided = false;
    switch (number) {
        case 0x10:
            provided = video(board, r);
            break;
        case 0x16:
            provided = keyboard(board, r);
            break;
        case 0x1A:
            provided = timerService(board, r);
            break;
        default:
            board.reportOnce("INT " + hex(static_cast<unsigned>(number), 2) +
                             " AH=" + hex(r.byte(R::kAh), 2));
            break;
    }
    r.setCarry(!provided);
}

}  // namespace pc
