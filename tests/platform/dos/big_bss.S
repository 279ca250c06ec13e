// A program whose bss alone overflows the near segment: the link must fail.
        .code16
        .text
        .globl  CxxMain
CxxMain:
        ret
        .bss
        .space  62000
        .section .note.GNU-stack, "", @progbits
