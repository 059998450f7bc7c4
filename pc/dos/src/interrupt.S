// pcInterrupt(number, regs): INT number with the registers of a union REGS (AX BX CX DX SI DI,
// then the carry flag and the flags, 16 bits each), which it fills in as the handler leaves
// them. The handler is called through its vector in the interrupt table at 0000:0000 with the
// flags pushed and interrupts off, which is what INT does, so no instruction is made at run
// time for the number. Called from -m16 code with the number in EAX and the address of the
// registers in EDX (-mregparm=3); EBX, ESI, EDI, EBP, DS and ES are kept, FS is A000h again.

    .code16
    .section .text.pcInterrupt, "ax", @progbits
    .globl pcInterrupt
pcInterrupt:
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    pushw %ds
    pushw %es

    movzbw %al, %bx
    shlw $2, %bx
    xorw %ax, %ax
    movw %ax, %gs
    movl %gs:(%bx), %eax
    movl %eax, vector

    movw %dx, %bp  // the registers, addressed through SS, which is DS in a .COM program
    pushw %bp
    movw 0(%bp), %ax
    movw 2(%bp), %bx
    movw 4(%bp), %cx
    movw 6(%bp), %dx
    movw 8(%bp), %si
    movw 10(%bp), %di
    pushfw
    cli
    lcallw *vector

    pushfw
    movw %sp, %bp
    movw 2(%bp), %bp  // the registers' address again
    movw %ax, 0(%bp)
    movw %bx, 2(%bp)
    movw %cx, 4(%bp)
    movw %dx, 6(%bp)
    movw %si, 8(%bp)
    movw %di, 10(%bp)
    popw %ax
    movw %ax, 14(%bp)  // x.flags
    andw $1, %ax
    movw %ax, 12(%bp)  // x.cflag: the carry
    popw %bp

    popw %es
    popw %ds
    movw $0xA000, %ax
    movw %ax, %fs
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    retl

    .section .bss.pcInterrupt, "aw", @nobits
    .balign 4
vector:
    .skip 4

    .section .note.GNU-stack, "", @progbits
