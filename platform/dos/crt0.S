// The EXE entry point. Everything up to pc_cpu_386 must run on an 8086: the
// processor is not known yet, and on an 8086 or 286 the program ends here with
// the start-up check's message 1, written by the console's rules (text memory at
// the BIOS cursor, wrap at column 80, scroll at row 25, attribute under the
// cursor AND 70h OR 07h), the cursor shown again and exit code 0.
// A host test disassembles this range and rejects any 386 opcode.
#include "platform/dos/cpu_message.h"

        .code16
        .section .text.crt0, "ax"
        .globl  _start
        .globl  pc_cpu_not_8086
        .globl  pc_cpu_too_old
        .globl  pc_cpu_386

_start:
        // DOS enters with DS = ES = PSP, CS:IP and SS:SP from the header.
        cld
        movw    %ds, %bp                // the PSP, kept until bss is clear
        pushw   %cs
        popw    %ds

        // 8086-class: FLAGS bits 12..15 cannot be cleared.
        pushf
        popw    %ax
        andw    $0x0FFF, %ax
        pushw   %ax
        popf
        pushf
        popw    %ax
        andw    $0xF000, %ax
        movb    $0, %dl                 // class 0: 8086
        cmpw    $0xF000, %ax
        jne     pc_cpu_not_8086
        jmp     pc_cpu_too_old

pc_cpu_not_8086:
        // 286 in real mode: bits 12..15 cannot be set. A 386 in virtual-8086
        // mode (EMM386, a Windows box) may refuse them too; SMSW (a 286
        // instruction) tells it apart by the protection-enable bit.
        movb    $2, %dl                 // class 2: 286
        movw    $0xF000, %ax
        pushw   %ax
        popf
        pushf
        popw    %ax
        testw   $0xF000, %ax
        jnz     1f
        smsw    %ax
        testb   $1, %al
        jz      pc_cpu_too_old
1:
        movb    $3, %dl                 // class 3: 386 or later
#ifdef CPU_CHECK_PRETEND_OLD
        jmp     pc_cpu_too_old          // test build: behave as on a 286
#endif
        jmp     pc_cpu_386

pc_cpu_too_old:
        // Only 8086 instructions from here to the exit.
        // The console works on 80x25 text; a graphics mode gives way to mode 03h.
        movb    $0x0F, %ah
        int     $0x10
        andb    $0x7F, %al
        cmpb    $0x02, %al
        je      2f
        cmpb    $0x03, %al
        je      2f
        movw    $0x0003, %ax
        int     $0x10
2:
        movb    $0x03, %ah              // cursor: DH row, DL column (0-based)
        movb    $0, %bh
        int     $0x10
        movw    $0xB800, %ax
        movw    %ax, %es
        call    cell_offset
        movb    %es:1(%di), %bl         // the attribute under the cursor
        andb    $0x70, %bl
        orb     $0x07, %bl
        movw    $cpu_message, %si
3:
        lodsb
        testb   %al, %al
        jz      4f
        movb    %bl, %ah
        call    cell_offset
        movw    %ax, %es:(%di)
        incb    %dl
        cmpb    $80, %dl
        jne     3b
        movb    $0, %dl
        call    next_row
        jmp     3b
4:
        movb    $0, %dl                 // CR LF
        call    next_row
        movb    $0x02, %ah
        movb    $0, %bh
        int     $0x10
        movb    $0x01, %ah              // show the cursor: start line 3, end line 4
        movw    $0x0304, %cx
        int     $0x10
        movw    $0x4C00, %ax
        int     $0x21

// DI := (DH * 80 + DL) * 2. Keeps AX, BX, DX.
cell_offset:
        pushw   %ax
        movb    $80, %al
        mulb    %dh
        addb    %dl, %al
        adcb    $0, %ah
        shlw    $1, %ax
        movw    %ax, %di
        popw    %ax
        ret

// DH := DH + 1; at row 25 scroll rows 2..25 up one and blank the bottom row
// with spaces in attribute BL, staying on row 25. Keeps BX, DX.
next_row:
        incb    %dh
        cmpb    $25, %dh
        jne     5f
        decb    %dh
        pushw   %ds
        pushw   %si
        pushw   %es
        popw    %ds
        movw    $160, %si
        xorw    %di, %di
        movw    $24 * 80, %cx
        rep movsw
        movb    $0x20, %al
        movb    %bl, %ah
        movw    $80, %cx
        rep stosw
        popw    %si
        popw    %ds
5:
        ret

pc_cpu_386:
        // From here on 386 instructions are fine.
        movw    %cs, %ax
        movw    %ax, %es
        cli
        movw    %ax, %ss
        movl    $__stack_top, %esp      // gcc -m16 code addresses through ESP and EBP
        sti
        movw    $__bss_start, %di
        movw    $__bss_end, %cx
        subw    %di, %cx
        xorb    %al, %al
        rep stosb
        movb    %dl, pc_processor_class
        movw    %bp, pc_psp_segment
        // The data block is the start of the load module, just after the PSP.
        addw    $0x10, %bp
        movw    %bp, pc_data_segment
        xorl    %eax, %eax
        xorl    %ebx, %ebx
        xorl    %ecx, %ecx
        xorl    %edx, %edx
        xorl    %esi, %esi
        xorl    %edi, %edi
        xorl    %ebp, %ebp

        movw    $__init_array_start, %si
6:
        cmpw    $__init_array_end, %si
        jae     7f
        calll   *(%si)                  // the constructors keep ESI (callee-saved)
        addw    $4, %si
        jmp     6b
7:
        calll   CxxMain
8:
        hlt                             // CxxMain never returns
        jmp     8b

        .section .rodata.crt0, "a"
cpu_message:
        .asciz  CPU_CHECK_MESSAGE

        .section .note.GNU-stack, "", @progbits
