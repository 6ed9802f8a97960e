* Equates from an included file that includes another beside it, code from a file
* included twice; setdp picks the direct form, whose cycles the listing shows.
        include "inc/hw.inc"
        org     $10
        setdp   $D0
        lda     PORT            ; on page $D0: direct
        lda     >PORT           ; forced extended
        lda     $C880           ; another page: extended
        lda     <$C880          ; forced direct: the low byte
        lda     PORT,x          ; indexed: DP plays no part
        include "inc/call.inc"
        fdb     after           ; forward, past the second include
        include "inc/call.inc"
after   setdp   0
        lda     $12             ; page 0 again
target  rts
