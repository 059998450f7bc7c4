// CTRLC.COM: types Ctrl+C (ASCII 03h, scan code 2Eh) into the BIOS keyboard buffer and stays
// resident with the check MS-DOS makes in INT 21h AH=0Bh (console input status) and DOSBox
// does not: when the key waiting is Ctrl+C, DOS takes it and calls INT 23h with the registers
// of the call, and if the handler returns, carries on with the call. Ctrl+Break reaches a
// program the same way, as an INT 23h from DOS. Plain 8086 code.

    .code16
    .section .startup, "ax", @progbits
    .globl _start
_start:
    jmp .Linstall

.Lhook:
    cmpb $0x0B, %ah
    jne .Lchain
    pushw %ax
    movb $0x01, %ah  // INT 16h AH=01h: a key waiting? (zero flag clear, the key in AX)
    int $0x16
    jz .Lnone
    cmpb $0x03, %al
    jne .Lnone
    xorb %ah, %ah  // INT 16h AH=00h: take it
    int $0x16
    popw %ax
    int $0x23
    jmp .Lchain
.Lnone:
    popw %ax
.Lchain:
    ljmp *%cs:previous

previous:
    .word 0, 0

.Linstall:
    movw $0x3521, %ax  // the INT 21h vector, into ES:BX
    int $0x21
    movw %bx, previous
    movw %es, previous + 2
    movw $0x2521, %ax
    movw $.Lhook, %dx
    int $0x21
    movb $0x05, %ah  // INT 16h AH=05h: store a keystroke
    movw $0x2E03, %cx
    int $0x16
    // Stay resident (INT 21h AH=31h) with the prefix and the code up to here, in paragraphs.
    movw $(.Linstall - _start + 0x100 + 15) / 16, %dx
    movw $0x3100, %ax
    int $0x21

    .section .note.GNU-stack, "", @progbits
