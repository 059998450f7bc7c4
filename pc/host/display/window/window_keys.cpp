// SDL key symbols to BIOS scan and ASCII codes.
#include "display/window/window_keys.h"

namespace pc {
namespace {

// Keys with a fixed BIOS code whatever the modifiers (the keypad's with Num Lock off).
std::optional<BiosKey> fixedKey(SDL_Keycode sym, bool numLock) {
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return keys::kEnter;
        case SDLK_ESCAPE:
            return keys::kEsc;
        case SDLK_BACKSPACE:
            return keys::kBackspace;
        case SDLK_TAB:
            return keys::kTab;
        case SDLK_UP:
            return keys::kUp;
        case SDLK_DOWN:
            return keys::kDown;
        case SDLK_LEFT:
            return keys::kLeft;
        case SDLK_RIGHT:
            return keys::kRight;
        case SDLK_HOME:
            return keys::kHome;
        case SDLK_END:
            return keys::kEnd;
        case SDLK_PAGEUP:
            return keys::kPgUp;
        case SDLK_PAGEDOWN:
            return keys::kPgDn;
        case SDLK_INSERT:
            return keys::kIns;
        case SDLK_DELETE:
            return keys::kDel;
        default:
            break;
    }
    // Relies on SDL numbering F1 to F10 in a row: SDLK_F3 gives function(3). F11 and F12 match
    // nothing here, and biosKeyFor then drops them.
    if (sym >= SDLK_F1 && sym <= SDLK_F10) return keys::function(1 + (sym - SDLK_F1));
    // With Num Lock on these keys return nothing here, which lets biosKeyFor go on to
    // keypadCharacter for the digit or the point.
    if (!numLock) {
        switch (sym) {
            case SDLK_KP_8:
                return keys::kUp;
            case SDLK_KP_2:
                return keys::kDown;
            case SDLK_KP_4:
                return keys::kLeft;
            case SDLK_KP_6:
                return keys::kRight;
            case SDLK_KP_7:
                return keys::kHome;
            case SDLK_KP_1:
                return keys::kEnd;
            case SDLK_KP_9:
                return keys::kPgUp;
            case SDLK_KP_3:
                return keys::kPgDn;
            case SDLK_KP_0:
                return keys::kIns;
            case SDLK_KP_PERIOD:
                return keys::kDel;
            default:
                break;
        }
    }
    return std::nullopt;
}

// The character a keypad key types with Num Lock on.
char keypadCharacter(SDL_Keycode sym) {
    // SDL places keypad 0 after 9, so it needs its own case below; SDLK_KP_4 gives '1' + 3, which
    // is '4'.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return static_cast<char>('1' + (sym - SDLK_KP_1));
    switch (sym) {
        case SDLK_KP_0:
            return '0';
        case SDLK_KP_PERIOD:
            return '.';
        case SDLK_KP_PLUS:
            return '+';
        case SDLK_KP_MINUS:
            return '-';
        case SDLK_KP_MULTIPLY:
            return '*';
        case SDLK_KP_DIVIDE:
            return '/';
        default:
            // Zero tells biosKeyFor that the key is not one of these, so it goes on to the main
            // keyboard.
            return 0;
    }
}

}  // namespace

std::optional<BiosKey> biosKeyFor(const SDL_Keysym& key) {
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    const bool alt = (key.mod & KMOD_ALT) != 0;
    // Must come before the range check below: Enter, Esc, Backspace and Tab have symbols under
    // 0x20, and Del and the cursor keys lie above 0x7E, so all would be dropped there.
    if (const auto fixed = fixedKey(key.sym, (key.mod & KMOD_NUM) != 0)) return fixed;
    // Keypad symbols also lie above 0x7E, so they too are looked up before that check. Ctrl, Alt
    // and Shift play no part here.
    if (const char c = keypadCharacter(key.sym)) return keyForCharacter(c);
    if (key.sym < 0x20 || key.sym > 0x7E) return std::nullopt;  // modifiers, locks, media keys
    const char plain = static_cast<char>(key.sym);
    // Ctrl wins when Alt is held as well, and neither path looks at Shift or Caps Lock.
    if (ctrl) return controlKey(plain);
    if (alt) return altKey(plain);
    const bool letter = plain >= 'a' && plain <= 'z';
    const bool caps = letter && (key.mod & KMOD_CAPS) != 0;
    // Shift and Caps Lock cancel out on a letter: with both on, 'a' is passed as unshifted. For
    // '1', caps is false, so Shift alone decides.
    return keyForKeyCap(plain, shift != caps);
}

}  // namespace pc
