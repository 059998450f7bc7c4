// PUTKEY.COM: puts one keystroke (space: scan code 39h, ASCII 20h) into the BIOS keyboard
// buffer through INT 16h AH=05h, as if it had been typed, and ends with the BIOS status as its
// exit code (0 stored, 1 buffer full).

    .code16
    .section .startup, "ax", @progbits
    .globl _start
_start:
    movb $0x05, %ah
    movw $0x3920, %cx
    int $0x16
    movb $0x4C, %ah
    int $0x21

    .section .note.GNU-stack, "", @progbits
