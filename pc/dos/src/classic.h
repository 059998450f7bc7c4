// The classic facilities' parts of the runtime (the VGAFX_KEYS script, VGAFX_PALETTE_DUMP), which
// only a program that uses getch(), int86() or the ports links. The rest of the runtime calls
// them through these functions, whose weak definitions (the behaviour without those parts) the
// classic parts replace, so that a program that only polls kbhit() (PIXSHOW.COM) stays as small
// as before. The classic parts read their settings from the environment when first needed.
#pragma once

// kbhit()'s answer at a poll, counted already; with the classic parts, the script's keys that are
// due are typed first.
extern "C" int pcKeyboardPoll();
// Mode 13h is being left: writes VGAFX_PALETTE_DUMP, if it is set.
extern "C" void pcWritePaletteDump();

namespace pc::dos {

// Links the classic parts into a program that calls the function this is in, at no cost at run
// time: relocations without effect that name them, so that the linker takes them from the
// runtime's library. (A call of pcKeyboardPoll would not: its weak definition satisfies it.)
inline void linkClassicParts() {
    asm volatile(
        ".reloc ., R_386_NONE, pcKeyScriptPart\n\t"
        ".reloc ., R_386_NONE, pcPaletteDumpPart");
}

}  // namespace pc::dos
