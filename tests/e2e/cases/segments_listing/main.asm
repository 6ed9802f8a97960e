; variables in RAM, a table beside the code
        bss
        org     $c880
count   rmb     1
buffer  fcb     0,0,0,0
        data
        org     $0030
table   fcb     1,2,3
        code
        org     $0020
start   lda     count
        ldx     #table
        sta     buffer
        data
        fdb     start
        bss
ptr     fdb     0
        code
        ldy     #ptr
        rts
