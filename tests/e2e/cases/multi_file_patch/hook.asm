        page
* hook.asm: per-frame work, called from the main loop of the cartridge.
        org     $0100
hook    lda     #SPEED          ; what the old loop did
        inc     frames
        ldx     #table
        ldb     #SIZE
loop:   lda     ,x+
        beq     skip            ; zero entries are unused
        sta     last
skip    decb
        bne     loop
        ldd     [vector]        ; indirect through the table's last word
        std     last+1
        jmp     Loop_top
