; hook.asm: the as09 optimiser inside a placed block keeps the sizes of pass 1
        grow    5120
        free    auto
        org     $0016
        jmp     main            ; forward: bra and nop when the block is in reach
        freespace
main    jsr     $F192           ; a call stays extended
        bsr     draw            ; a short branch stays short
        jmp     main            ; back to the block's start: bra and nop in pass 2
draw    leax    text,pcr        ; ,pcr takes 16 bits in a block
        leay    <text,pcr       ; unless < is written
        rts
text    db      "HI",$80
        freespace
empty                           ; an empty block: the address where it would start
