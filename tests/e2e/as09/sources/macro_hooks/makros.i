; makros.i: the macros a Vectrex program is built on, in the style of the published sources:
; one per BIOS call with its arguments loaded first, and a few that build on the others.

; the beam intensity, 0-127
_INTENSITY      macro   value
                lda     #value
                jsr     Intensity_a
                endm

; the direct page to the I/O chip, told to the assembler too (forced with <)
_DP_TO_D0       macro
                jsr     DP_to_D0
                endm

; move the beam to y,x: both arguments, or y only and x 0
MY_MOVE_TO_D    macro   ypos,xpos
                if      \0 < 2
                lda     #ypos
                clrb
                exitm
                endif
                ldd     #(ypos<<8)|(xpos&$FF)
                jsr     Moveto_d
                endm

; draw a vector list at y,x: a call of another macro, then the list
DRAW_AT         macro   ypos,xpos,list
                MY_MOVE_TO_D ypos,xpos
                ldx     #list
                jsr     Draw_VLc
                endm

; wait count frames, with a loop label of its own in every expansion
WAIT_FRAMES     macro   count
                local   wait,done
                ldb     #count
wait            beq     done
                pshs    b
                jsr     Wait_Recal
                puls    b
                decb
                bra     wait
done:
                endm

; a counted table of bytes: the count, then every argument; \? names the table
BYTES           macro
table\?         db      \0
                db      \1
                if      \0 > 1
                db      \2
                endif
                if      \0 > 2
                db      \3
                endif
                endm

; a text for Print_Str_d, the string passed with its quotes
TEXT            macro   ypos,xpos,string
                db      ypos,xpos
                db      string,$80
                endm
