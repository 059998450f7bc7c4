// SCREEN.COM: writes the video mode the BIOS has on (its byte at 0040:0049, in hexadecimal) as
// a line "mode XX", then the characters of the 80 x 25 text screen, 25 lines of 80 characters,
// each line with CR LF, so that a test sees what a user sees on the screen after a program
// ended. The screen is at B000h on a monochrome adapter (CRT controller at 3B4h in the BIOS
// data, 0040:0063), at B800h otherwise. Plain 8086 code, for any of the machines the tests
// emulate.

    .code16
    .section .startup, "ax", @progbits
    .globl _start
_start:
    cld
    movw $0x40, %ax
    movw %ax, %es
    movb %es:0x49, %al
    movb %al, %ah
    movw $hexDigits, %bx
    shrb $4, %al
    xlat
    movb %al, modeLine + 5
    movb %ah, %al
    andb $0x0F, %al
    xlat
    movb %al, modeLine + 6
    movw $0x4000, %ax
    movw $1, %bx
    movw $modeLineEnd - modeLine, %cx
    movw $modeLine, %dx
    int $0x21
    movw $0xB800, %ax
    cmpw $0x3B4, %es:0x63
    jne .Lcolour
    movb $0xB0, %ah
.Lcolour:
    movw %ax, %es
    xorw %si, %si
    movw $25, %bp
.Lrow:
    movw $line, %di
    movw $80, %cx
.Lcolumn:
    movb %es:(%si), %al
    movb %al, (%di)
    incw %di
    addw $2, %si
    loop .Lcolumn
    movw $0x4000, %ax
    movw $1, %bx
    movw $82, %cx
    movw $line, %dx
    int $0x21
    decw %bp
    jnz .Lrow
    movw $0x4C00, %ax
    int $0x21

    .data
hexDigits:
    .ascii "0123456789ABCDEF"
modeLine:
    .ascii "mode XX\r\n"
modeLineEnd:
line:
    .fill 80, 1, 0x20
    .ascii "\r\n"

    .section .note.GNU-stack, "", @progbits
