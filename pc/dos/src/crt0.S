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

    // A VGA, or an MCGA, which has mode 13h too: INT 10h AX=1A00h (read display combination)
    // answers AL=1Ah only on those, with BL from 07h (VGA, mono) to 0Ch (MCGA, colour). Asked
    // before anything touches A000h, which is no framebuffer on an EGA, CGA or Hercules card.
    movw $0x1A00, %ax
    int $0x10
    cmpb $0x1A, %al
    jne .Lnovga
    subb $0x07, %bl
    cmpb $0x0C - 0x07, %bl
    ja .Lnovga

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

    // Ctrl+C and Ctrl+Break: INT 21h AH=25h sets the INT 23h vector, which DOS calls when it
    // finds one during a call of the program (kbhit's poll among them). DOS puts the vector of
    // its caller back when the program ends.
    movw $0x2523, %ax
    movw $.Lbreak, %dx
    int $0x21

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
    // exit(status) from <cstdlib> ends the same way as a return from main, from any depth of
    // calls: the status comes in EAX, and the stack is not needed any more.
    .globl exit
exit:
.Lend:
    // EAX: main's result, exit's status, or 1 for a break. From here on a break is ignored: the program is
    // ending anyway, and a second pass through pcEnd would write the dump twice.
    movb $1, pcIgnoreBreak
    calll pcEnd
    movb $0x4C, %ah  // terminate with AL as the exit code
    int $0x21

    // INT 23h. DOS has put the program's registers back as they were at its call, so DS, ES
    // and SS are the program's segment; ESP's upper half is zeroed again in case a resident
    // program or DOS left it set, and FS loaded again for the same reason. The INT instruction
    // cleared the interrupt flag, which the files and the mode switch of the end need set.
    // Returning with IRET lets DOS carry on with the call, which is what a break while the
    // program ends does.
.Lbreak:
    cmpb $0, pcIgnoreBreak
    jne .Lcarry_on
    sti
    movzwl %sp, %esp
    cld
    movw $0xA000, %ax
    movw %ax, %fs
    movl $1, %eax
    jmp .Lend
.Lcarry_on:
    iretw

    // The refusals go to standard error (INT 21h AH=40h, handle 2), so that they stay on the
    // screen when standard output is redirected.
.Lno386:
    movw $needs386, %dx
    movw $needs386End - needs386, %cx
    jmp .Lfail
.Lnomemory:
    movw $needsMemory, %dx
    movw $needsMemoryEnd - needsMemory, %cx
    jmp .Lfail
.Lnovga:
    movw $needsVga, %dx
    movw $needsVgaEnd - needsVga, %cx
.Lfail:
    movw $2, %bx
    movb $0x40, %ah
    int $0x21
    movw $0x4C01, %ax
    int $0x21

    .section .rodata.startup, "a", @progbits
needs386:
    .ascii "This program needs a 386 or later.\r\n"
needs386End:
needsMemory:
    .ascii "Not enough memory: this program needs 64 KiB.\r\n"
needsMemoryEnd:
needsVga:
    .ascii "This program needs a VGA.\r\n"
needsVgaEnd:

    .section .note.GNU-stack, "", @progbits
