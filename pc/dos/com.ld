/* A flat .COM program: one segment, code and then data from offset 100h (after the 256-byte
   program segment prefix), the BSS after them, the stack at the top of the segment. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

programSegmentPrefix = 0;
__stack_top = 0xFFFC;

SECTIONS
{
    . = 0x100;
    /* Code and data in sections of their own, one after the other, so that a disassembler
       can be pointed at the code alone. */
    .text : {
        KEEP(*(.startup))
        *(.text .text.*)
    }
    .data : {
        *(.rodata .rodata.*)
        . = ALIGN(4);
        __init_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) .init_array))
        __init_array_end = .;
        *(.data .data.*)
    }
    .bss (NOLOAD) : ALIGN(4) {
        __bss_start = .;
        *(.bss .bss.* COMMON)
        __bss_end = .;
    }
    /DISCARD/ : {
        *(.comment)
        *(.note .note.*)
        *(.eh_frame .eh_frame_hdr)
    }
    /* No destructors are ever run: a program that needs them must not link. */
    .fini_array : { *(.fini_array .fini_array.*) }
    ASSERT(SIZEOF(.fini_array) == 0, "static destructors are not supported")
}

/* At least 4 KiB of stack between the BSS and the top of the segment. */
ASSERT(__bss_end + 0x1000 <= __stack_top, "the program leaves less than 4 KiB for the stack")
