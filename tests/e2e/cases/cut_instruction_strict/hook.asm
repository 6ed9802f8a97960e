        org     $0043
        jsr     $0100
