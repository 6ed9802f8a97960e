* hook1.asm: make room, then a dimmer frame
        name    "game"
        grow    8192            ; an 8 KiB image: $1000-$1FFF is new, erased space
        free    auto            ; every run of 16 or more $FF bytes may hold placed blocks
        org     $0019           ; was jsr Intensity_7F
        jsr     dim
        freespace
dim     lda     #$5F
        jsr     $F2AB           ; Intensity_a
        jsr     sound_init      ; in the block of hook2.asm
        rts
