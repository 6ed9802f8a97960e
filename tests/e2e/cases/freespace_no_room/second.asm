* second.asm: 4 bytes would fit, but this block takes 6
        org     $0019
        jsr     long
        freespace
long    fcc     "LONGER"
