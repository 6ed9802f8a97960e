; one.asm: the first file of a two-file patch: the macros, the header and a hook that calls
; into the second file (a forward reference made inside a macro).
Wait_Recal      equ     $F192
Intensity_a     equ     $F2AB
Print_Str_d     equ     $F37A

CALL_WITH_A     macro   value,routine
                lda     #value
                jsr     routine
                endm

SAY             macro   ypos,xpos,string
                local   text,past
                ldu     #text
                lda     #ypos
                ldb     #xpos
                jsr     Print_Str_d
                bra     past
text            db      string,$80
past
                endm

        org     0
        db      "g GCE 2026",$80
        dw      tune
        db      $F8,$50,$20,-$45
        db      "TWO FILES",$80
        db      0
start:
        jsr     Wait_Recal
        CALL_WITH_A $5F,Intensity_a
        CALL_WITH_A 3,second_hook
        SAY     $10,-$20,"ONE"
        bra     start
