// Start-up code of a .COM program: DOS loads the file at offset 100h of one segment and jumps to
// its first byte with CS = DS = ES = SS pointing at the program segment prefix.
//
// This part is true 16-bit code, so that on a machine the program cannot run on it still gets
// as far as saying why. The C++ code, compiled with -m16, is 386 code with 32-bit operands.

    .code16
    .section .startup, "ax", @progbits
    .globl _start
_start:
    cld

    // A 386 or later. An 8086 or 80186 keeps FLAGS bits 12-15 set; a 286 in real mode keeps
    // bits 12-14 clear.
    pushfw
    popw %ax
    movw %ax, %cx
    andw $0x0FFF, %ax
    pushw %ax
    popfw
    pushfw
    popw %ax
    andw $0xF000, %ax
    cmpw $0xF000, %ax
    je .Lno386
    movw %cx, %ax
    orw $0x7000, %ax
    pushw %ax
    popfw
    pushfw
    popw %ax
    pushw %cx
    popfw
    testw $0x7000, %ax
    jz .Lno386

    // The whole 64 KiB segment: word 2 of the prefix is the first segment past our memory.
    movw 2, %ax
    movw %cs, %bx
    subw %bx, %ax
    cmpw $0x1000, %ax
    jb .Lnomemory

    // The stack at the top of the segment. The upper half of ESP must be zero: the compiled
    // code addresses the stack through ESP and EBP.
    movl $__stack_top, %esp
    xorl %ebp, %ebp

    // Zero the BSS.
    movw $__bss_start, %di
    movw $__bss_end, %cx
    subw %di, %cx
    xorw %ax, %ax
    rep stosb

    // FS addresses the VGA framebuffer for the whole run (see pc.h).
    movw $0xA000, %ax
    movw %ax, %fs

    // Constructors of static objects, if any.
    movw $__init_array_start, %si
.Lconstruct:
    cmpw $__init_array_end, %si
    jae .Lconstructed
    movl (%si), %eax
    calll *%eax
    addw $4, %si
    jmp .Lconstruct
.Lconstructed:

    calll pcStartUp
    calll main
    movb $0x4C, %ah  // terminate with AL, main's result, as the exit code
    int $0x21

.Lno386:
    movw $needs386, %dx
    jmp .Lfail
.Lnomemory:
    movw $needsMemory, %dx
.Lfail:
    movb $0x09, %ah  // write a "$"-terminated text
    int $0x21
    movw $0x4C01, %ax
    int $0x21

    .section .rodata.startup, "a", @progbits
needs386:
    .ascii "This program needs a 386 or later.\r\n$"
needsMemory:
    .ascii "Not enough memory: this program needs 64 KiB.\r\n$"

    .section .note.GNU-stack, "", @progbits
