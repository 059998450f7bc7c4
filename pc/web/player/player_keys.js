// The PC's keyboard as the page sees it: which browser key events are keys for the program, and
// the BIOS keyboard buffer they wait in as words (scan code << 8 | ASCII), 15 at most, as at
// 0040:001Eh. kbhit() never takes one out; getch() and INT 16h take them (takeKey in player.js).
(function () {
  'use strict';

  // Scan codes (set 1, as INT 16h returns them) by KeyboardEvent.code.
  const scanCodes = {
    Escape: 0x01, Minus: 0x0c, Equal: 0x0d, Backspace: 0x0e, Tab: 0x0f, BracketLeft: 0x1a,
    BracketRight: 0x1b, Enter: 0x1c, NumpadEnter: 0x1c, Semicolon: 0x27, Quote: 0x28,
    Backquote: 0x29, Backslash: 0x2b, Comma: 0x33, Period: 0x34, Slash: 0x35, Space: 0x39,
    Home: 0x47, ArrowUp: 0x48, PageUp: 0x49, ArrowLeft: 0x4b, ArrowRight: 0x4d, End: 0x4f,
    ArrowDown: 0x50, PageDown: 0x51, Insert: 0x52, Delete: 0x53, IntlBackslash: 0x56,
    NumpadMultiply: 0x37, NumpadSubtract: 0x4a, NumpadAdd: 0x4e, NumpadDecimal: 0x53,
    NumpadDivide: 0x35,
  };
  '1234567890'.split('').forEach((d, i) => { scanCodes['Digit' + d] = 0x02 + i; });
  [['QWERTYUIOP', 0x10], ['ASDFGHJKL', 0x1e], ['ZXCVBNM', 0x2c]].forEach((row) => {
    row[0].split('').forEach((letter, i) => { scanCodes['Key' + letter] = row[1] + i; });
  });
  for (let n = 1; n <= 10; ++n) scanCodes['F' + n] = 0x3a + n;
  [0x52, 0x4f, 0x50, 0x51, 0x4b, 0x4c, 0x4d, 0x47, 0x48, 0x49].forEach((scan, digit) => {
    scanCodes['Numpad' + digit] = scan;
  });

  // The ASCII byte of keys that have one beside their printable character.
  const controlBytes = { Enter: 0x0d, Escape: 0x1b, Backspace: 0x08, Tab: 0x09 };

  // Named keys a program may want; any other named key (media keys, ContextMenu, ...) is the
  // browser's. A one-character key (a letter, a digit, Space) is always the program's.
  const namedKeys = new Set(['Enter', 'Escape', 'Backspace', 'Home', 'End', 'PageUp', 'PageDown',
    'Insert', 'Delete', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'F1', 'F2', 'F3',
    'F4', 'F6', 'F7', 'F8', 'F9', 'F10']);

  // Whether a keydown is a key for the program, apart from where the focus is: not a modifier
  // or lock key alone, not Tab (which moves the focus), not a browser shortcut (Ctrl, Cmd or Alt
  // with a key; AltGr, which types characters, is no shortcut), not F5 (reload), F11 and F12
  // (the player's own) or another key the browser keeps.
  function isProgramKey(event) {
    const altGr = event.getModifierState && event.getModifierState('AltGraph');
    if (!altGr && (event.ctrlKey || event.metaKey || event.altKey)) return false;
    if (event.key.length === 1) return true;
    return namedKeys.has(event.key);
  }

  // The BIOS word of a key: its scan code, and its ASCII byte where it has one (0 for extended
  // keys such as the arrows and F1-F10, and for characters outside ASCII).
  function biosWord(key, code) {
    const scan = scanCodes[code] || 0;
    let ascii = controlBytes[key] || 0;
    if (key.length === 1 && key.charCodeAt(0) < 0x80) ascii = key.charCodeAt(0);
    return ((scan << 8) | ascii) & 0xffff;
  }

  // The keys of the on-screen key pad, as the keyboard's own.
  const padCodes = { ArrowLeft: 'ArrowLeft', ArrowUp: 'ArrowUp', ArrowDown: 'ArrowDown',
    ArrowRight: 'ArrowRight', ' ': 'Space', Enter: 'Enter', Escape: 'Escape' };

  class KeyBuffer {
    constructor() {
      this.words = [];
      this.dropped = 0;  // keys that found the buffer full, as a BIOS would beep for
    }
    push(word) {
      if (this.words.length >= 15) {
        ++this.dropped;
        return;
      }
      this.words.push(word);
    }
    clear() {
      this.words.length = 0;
    }
    get count() {
      return this.words.length;
    }
  }

  window.vgafxKeys = {
    isProgramKey: isProgramKey,
    biosWord: biosWord,
    padWord: (key) => biosWord(key, padCodes[key]),
    KeyBuffer: KeyBuffer,
  };
})();
