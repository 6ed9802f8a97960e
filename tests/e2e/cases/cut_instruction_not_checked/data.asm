* data is not checked, and neither is new code in erased space
        org     $0043
        fcb     $BD,$01,$00
        org     $0050
        jsr     $F192
        rts
