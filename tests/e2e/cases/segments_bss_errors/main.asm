; the bss segment describes RAM: it takes data directives, not instructions
        bss
        org     $c880
flag    fcb     1
        clr     flag
        code
        org     $0020
        clr     flag
