// COPROC.COM: a program made of coprocessor instructions, for the test that must find them.

    .code16
    .section .startup, "ax", @progbits
    .globl _start
_start:
    fninit
    fld1
    fsqrt
    fistps result
    movw $0x4C00, %ax
    int $0x21

    .section .bss, "aw", @nobits
result:
    .skip 2

    .section .note.GNU-stack, "", @progbits
