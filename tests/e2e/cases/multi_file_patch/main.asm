* main.asm: checks the cartridge, names the output and hooks the main loop.
        crc32   $1EC88C25       ; the TEST cartridge, 512 bytes
        len     512
        nam     "game"
        pch     "v1"

Loop_top        equ     $0017   ; jsr Wait_Recal, the top of the main loop
SPEED           equ     5

* The title: same length, so the header keeps its shape.
        opt     noc
        org     $0011
        fcc     'GAME'
        opt     c

* The loop continued with lda #SPEED / bra; it now goes through hook.
        org     $001A
        jmp     hook
        end
