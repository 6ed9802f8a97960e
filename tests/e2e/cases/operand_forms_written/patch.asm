; The forms written: no offset, a 5-bit one forced with <<, a -d value in as09's 0x.
        org     $10
        noopt
        tst     ,x              ; 6D 84
        jsr     [,u]            ; AD D4
        lda     0,x             ; A6 00
        opt
        tst     0,x             ; 6D 84
        syntax  classic
        lda     <<-3,y          ; A6 3D
        fcb     DEPTH           ; 10
