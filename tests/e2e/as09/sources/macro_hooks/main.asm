; main.asm: a small cartridge built on macros, as the Vectrex programs that use MAKROS.I are:
; BIOS calls through macros, nested calls, local labels, exitm, \0 and \?, and a label and a
; forward reference inside a macro body.
        include "vectrex.i"
        include "makros.i"

        code
        org     0
        db      "g GCE 2026",$80
        dw      music_none
        db      $F8,$50,$20,-$45
        db      "MACROS",$80
        db      0

start:
        jsr     DP_to_C8
main_loop:
        jsr     Wait_Recal
        _INTENSITY $7F
        _DP_TO_D0
        MY_MOVE_TO_D -$40,$20
        MY_MOVE_TO_D $10
        DRAW_AT $30,-$30,ship
        DRAW_AT 0,0,ship
        _INTENSITY $3F
        WAIT_FRAMES 3
        WAIT_FRAMES 10
        ldx     #texts
        jsr     Print_Str_d
        jmp     main_loop_far

ship:
        db      3-1
        db      $20,$10
        db      -$40,0
texts:
        TEXT    $70,-$50,"HELLO WORLD"
        TEXT    $60,-$50,"AB"
counts:
        BYTES   1
        BYTES   1,2
        BYTES   1,2,3
        dw      table0014,table0016     ; named by \? in the 14th and 16th expansion
music_none
        db      0,0
        org     $0400
main_loop_far
        jmp     main_loop
        end     start
