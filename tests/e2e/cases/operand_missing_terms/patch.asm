* Operands with a part missing: each is an error (found in pass 1, so no pass 2 runs).
STORE   macro   value,where
        lda     #\1
        sta     \2
        endm
        org     $10
        jsr
        lda     #               ; nothing after the mark
        fcb
        org
        STORE   5               ; no second argument
        lda     1+/2
        lda     #&5
        lda     <<5
        fcb     1,,2            ; no error: an empty item is still 0
        lda     <<5,x           ; no error: the 5-bit form
