* three bytes over a two-byte and a three-byte instruction
        org     $0043
        jsr     $0100
