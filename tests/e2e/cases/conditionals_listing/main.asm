        org     $20
DEBUG   equ     0
        if      DEBUG
        include "debug.inc"     ; never read: there is no such file
        else
        ifndef  SPEED
SPEED   equ     2
        endif
        fcb     SPEED
        endif
        ifdef   LATER           ; defined further down: counts as undefined
early   fcb     1
        else
        fcb     2
        endif
        include "opts.inc"
LATER   equ     1
        fdb     *
