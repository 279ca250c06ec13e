/* One near segment at offset 0: code, data, bss and stack, CS = DS = ES = SS.
   The start-up stub comes first so that the EXE entry point is the image start. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)
EXTERN(_start)

STACK_BYTES = 0x1800;

/* Two program headers keep code read-only and data writable in the ELF; the
   image itself is one contiguous block from offset 0. */
PHDRS
{
    code PT_LOAD FLAGS(5);
    data PT_LOAD FLAGS(6);
}

SECTIONS
{
    . = 0;
    .text : {
        KEEP(*(.text.crt0))
        *(.text .text.*)
    } :code
    .rodata : {
        *(.rodata .rodata.*)
    }
    .data : {
        *(.data .data.*)
    } :data
    .init_array : {
        __init_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
        KEEP(*(.init_array))
        __init_array_end = .;
    }
    /* Old-style constructor tables would be silently skipped: refuse them. */
    .ctors : { *(.ctors) }
    __image_end = .;

    .bss (NOLOAD) : ALIGN(2) {
        __bss_start = .;
        *(.bss .bss.*)
        *(COMMON)
        . = ALIGN(2);
        __bss_end = .;
    }
    .stack (NOLOAD) : ALIGN(16) {
        . += STACK_BYTES;
        __stack_top = .;
    }

    /* The build id stays in the ELF for the debugger, out of the image. */
    .note.gnu.build-id 0 (INFO) : { *(.note.gnu.build-id) }

    /* Nothing of the unwinder or the other ELF notes belongs in a DOS image. */
    /DISCARD/ : {
        *(.eh_frame*) *(.note.GNU-stack) *(.note*) *(.comment) *(.gnu.*) *(.dtors)
        *(.fini_array*) *(.got*) *(.plt*) *(.rel.*) *(.interp) *(.dynamic)
    }
}

/* SP cannot point past the segment; keep the top below 64 KiB. */
ASSERT(__stack_top <= 0xFFF0, "dos.ld: the near segment (code, data, bss and stack) exceeds 64 KiB")
ASSERT(SIZEOF(.ctors) == 0, "dos.ld: .ctors found; constructors must be in .init_array")
ASSERT(_start == 0, "dos.ld: the start-up stub must be the first thing in the image")
