        org     $0043
        jsr     nowhere
