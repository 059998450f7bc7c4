// HOLDMEM.COM: stays resident with all of the memory DOS gave it but the last 32 KiB, so that
// the next program started finds less than the 64 KiB a .COM program needs. Word 2 of the
// program segment prefix is the first segment past that memory. Plain 8086 code.

    .code16
    .section .startup, "ax", @progbits
    .globl _start
_start:
    movw 2, %dx
    movw %cs, %ax
    subw %ax, %dx
    subw $0x0800, %dx  // 32 KiB in paragraphs
    movw $0x3100, %ax  // INT 21h AH=31h: stay resident, keeping DX paragraphs
    int $0x21

    .section .note.GNU-stack, "", @progbits
