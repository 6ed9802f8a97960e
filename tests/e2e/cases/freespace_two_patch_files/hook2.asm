* hook2.asm: a sound routine, placed on a 16-byte boundary
        org     $001C           ; was jsr draw
        jsr     sound
        freespace 16
sound_init
        ldx     #tune
        stx     $C8A0
        rts
sound   jsr     $0040           ; draw, as before
        ldu     $C8A0
        jmp     $F27D
tune    fcb     $10,$20,$30,$80
