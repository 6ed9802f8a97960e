* the hook, ending on an instruction boundary
        org     $0043
        jsr     $0100
        nop
        nop
