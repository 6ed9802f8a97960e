* bright.asm: a brighter greeting with a new text, for the HELLO cartridge.
        crc     $87DEF538       ; the ROM this patch was written for
        name    "hello"
        patch   "bright"

Intensity_7F    equ     $F2A9   ; system ROM: beam intensity $7F

        org     $001B           ; main loop: was jsr Intensity_5F
        jsr     Intensity_7F
        org     $002A           ; the message, same length
        fcc     "HI VECTREX!"
