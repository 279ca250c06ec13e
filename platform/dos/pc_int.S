// The assembly side of the PC boundary: software interrupts with a register
// block, and the entries of the timer-tick and Ctrl-Break hooks.
// Called from gcc -m16 code: calll/retl, cdecl arguments 4 bytes each, and
// EBX, ESI, EDI, EBP belong to the caller.

        .code16
        .text

// extern "C" void pc_interrupt(uint32_t n, pc::Regs* r)
// Regs: ax bx cx dx si di bp es flags, 16 bits each. Only 10h, 16h, 21h and 2Fh
// are offered; any other number leaves the block as it was, carry set.
        .globl  pc_interrupt
pc_interrupt:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        movl    %esp, %ebp
        movb    20(%ebp), %al           // n
        movw    24(%ebp), %bx           // r
        pushw   %bx                     // found again after the call
        // The vector's INT instruction is chosen first and entered by a near
        // RET once the registers are loaded: no shared state, so a hook's
        // handler may call this too.
        cmpb    $0x10, %al
        je      10f
        cmpb    $0x16, %al
        je      16f
        cmpb    $0x21, %al
        je      21f
        cmpb    $0x2F, %al
        je      2f
        popw    %bx                     // not offered
        orw     $1, 16(%bx)
        jmp     9f
10:     pushw   $1f
        jmp     0f
16:     pushw   $3f
        jmp     0f
21:     pushw   $4f
        jmp     0f
2:      pushw   $6f
0:
        movw    14(%bx), %es
        movw    0(%bx), %ax
        movw    4(%bx), %cx
        movw    6(%bx), %dx
        movw    8(%bx), %si
        movw    10(%bx), %di
        movw    12(%bx), %bp
        movw    2(%bx), %bx
        ret
1:      int     $0x10
        jmp     5f
3:      int     $0x16
        jmp     5f
4:      int     $0x21
        jmp     5f
6:      int     $0x2F
5:
        pushf
        pushw   %bp
        pushw   %bx
        movw    %sp, %bp
        // stack: [bp] bx, [bp+2] bp, [bp+4] flags, [bp+6] r
        movw    %ax, %bx
        movw    %cs, %ax
        movw    %ax, %ds                // a BIOS or DOS call may leave DS changed
        movw    %bx, %ax
        movw    6(%bp), %bx
        movw    %ax, 0(%bx)
        movw    0(%bp), %ax
        movw    %ax, 2(%bx)
        movw    %cx, 4(%bx)
        movw    %dx, 6(%bx)
        movw    %si, 8(%bx)
        movw    %di, 10(%bx)
        movw    2(%bp), %ax
        movw    %ax, 12(%bx)
        movw    %es, 14(%bx)
        movw    4(%bp), %ax
        movw    %ax, 16(%bx)
        addw    $8, %sp
9:
        movw    %ds, %ax
        movw    %ax, %es                // gcc's string instructions want ES = DS
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        retl

// The hook entries. The interrupted code may be anywhere (BIOS, DOS, a TSR) on
// any stack: save every register, switch to a stack of our own in the near
// segment, give the handler DS = ES = SS = ours and DF = 0, and put it all back.
// A busy flag keeps a second entry from reusing the stack.
.macro  HOOK_ENTRY name, handler, busy, stack_top, saved_ss, saved_esp
        .globl  \name
\name:
        cmpb    $0, %cs:\busy
        jne     8f
        movb    $1, %cs:\busy
        pushal
        pushw   %ds
        pushw   %es
        pushw   %fs
        pushw   %gs
        movw    %ss, %cs:\saved_ss
        movl    %esp, %cs:\saved_esp
        movw    %cs, %ax
        movw    %ax, %ss
        movl    $\stack_top, %esp
        movw    %ax, %ds
        movw    %ax, %es
        cld
        xorl    %ebp, %ebp
        calll   *\handler
        cli
        movw    %cs:\saved_ss, %ss
        movl    %cs:\saved_esp, %esp
        popw    %gs
        popw    %fs
        popw    %es
        popw    %ds
        popal
        movb    $0, %cs:\busy
8:
.endm

HOOK_ENTRY pc_timer_entry, pc_timer_handler, timer_busy, timer_stack_top, timer_saved_ss, timer_saved_esp
        ljmp    *%cs:pc_timer_previous  // the tick goes on to whoever was there before

HOOK_ENTRY pc_break_entry, pc_break_handler, break_busy, break_stack_top, break_saved_ss, break_saved_esp
        iret

// INT 23h while the break hook is in: DOS's Ctrl-C check resumes the call
// instead of ending the program behind our back.
        .globl  pc_ignore_entry
pc_ignore_entry:
        iret

// INT 24h while the break hook is in: a disk that fails (write-protected, not
// ready) answers "fail" to DOS at once, so the call returns its error to us
// instead of asking "Abort, Retry, Fail?" over our screen - an abort there
// would end the program without its exit hooks, the timer hook still in.
        .globl  pc_fail_entry
pc_fail_entry:
        movb    $3, %al
        iret

        .data
timer_busy:     .byte 0
break_busy:     .byte 0
        .balign 4
timer_saved_esp: .long 0
break_saved_esp: .long 0
timer_saved_ss: .word 0
break_saved_ss: .word 0

        .bss
        .balign 16
        .space  1024
timer_stack_top:
        .space  512
break_stack_top:

        .section .note.GNU-stack, "", @progbits
