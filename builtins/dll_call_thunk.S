/* The native call of the DLL-call dispatcher: places up to 15 argument words
   the way the x64 Windows convention expects them and calls a function
   address, returning RAX whole.

   int64_t DllCallThunk(const void* function, const uint64_t* words, uint64_t count)

   `words` must hold at least max(count, 4) readable words. Words 0 to 3 go
   into RCX, RDX, R8 and R9 and, as bit patterns, also into XMM0 to XMM3: a
   single-precision float in the low half of a word therefore reaches a callee
   that expects it in the vector register of its position, and a callee that
   expects an integer there reads the integer register. Words 4 and later go
   onto the stack above the 32-byte shadow space, where integers and floats
   alike take one 8-byte slot. The frame is kept with RBP, so the outgoing
   area can be sized per call while the unwind data stays valid. */

        .intel_syntax noprefix
        .text
        .p2align 4
        .globl  DllCallThunk
        .def    DllCallThunk; .scl 2; .type 32; .endef
        .seh_proc DllCallThunk
DllCallThunk:
        push    rbp
        .seh_pushreg rbp
        push    rsi
        .seh_pushreg rsi
        push    rdi
        .seh_pushreg rdi
        mov     rbp, rsp
        .seh_setframe rbp, 0
        .seh_endprologue

        mov     r10, rcx                /* function address */
        mov     rsi, rdx                /* argument words */
        mov     rdi, r8                 /* word count */

        /* Outgoing area: max(count, 4) slots rounded up to 16 bytes. The
           return address and three pushes leave RSP 16-byte aligned, and
           the area keeps it so for the call. */
        mov     rax, rdi
        cmp     rax, 4
        jae     1f
        mov     eax, 4
1:      lea     rax, [rax*8 + 15]
        and     rax, -16
        sub     rsp, rax

        /* Stack words: word i lies at [RSP + 8*i] for i >= 4 (slots 0 to 3
           are the shadow space of the register arguments). */
        mov     ecx, 4
2:      cmp     rcx, rdi
        jae     3f
        mov     rax, [rsi + rcx*8]
        mov     [rsp + rcx*8], rax
        inc     rcx
        jmp     2b

3:      mov     rcx, [rsi]
        mov     rdx, [rsi + 8]
        mov     r8, [rsi + 16]
        mov     r9, [rsi + 24]
        movq    xmm0, rcx
        movq    xmm1, rdx
        movq    xmm2, r8
        movq    xmm3, r9
        call    r10

        lea     rsp, [rbp]
        pop     rdi
        pop     rsi
        pop     rbp
        ret
        .seh_endproc
