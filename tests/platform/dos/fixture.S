// The smallest program for the start-up stub and the EXE writer: some code,
// data, bss and one constructor, so every part of the near segment is there.
        .code16
        .text
        .globl  CxxMain
CxxMain:
        movw    $0x4C03, %ax
        int     $0x21

constructor:
        retl

        .section .init_array, "aw"
        .long   constructor

        .data
        .ascii  "fixture data"

        .bss
        .globl  pc_processor_class, pc_psp_segment, pc_data_segment
pc_processor_class: .byte 0
        .balign 2
pc_psp_segment: .word 0
pc_data_segment: .word 0
        .space  1000

        .section .note.GNU-stack, "", @progbits
