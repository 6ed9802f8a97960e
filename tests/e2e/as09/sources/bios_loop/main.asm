; main.asm: a small cartridge in the as09 syntax: header, a frame loop that draws a ship and a
; score line, tables made with hi/lo and a struct for the moving objects.
        include "vectrex.i"
        include "vectrex.i"             ; the guard makes the second one empty

SHIP_SCALE      equ     $7F
MAX_OBJECTS     equ     4
SPEED           =       2
FLAG_ALIVE      equ     1<<0
FLAG_SHOT       equ     1<<1
FLAGS_START     equ     FLAG_ALIVE|FLAG_SHOT&~FLAG_SHOT   ; & before |: just FLAG_ALIVE

; an object record: position, velocity and flags
        struct  Object
        db      OB_y
        db      OB_x
        dw      OB_vel
        db      OB_flags
        align   2
        label   OB_size_core
        ds      OB_trail,3
        end struct

        bss
        org     $C880
objects ds      Object*MAX_OBJECTS
score   rmb     2
frame_count:
        ds      1

        code
        org     0
; the cartridge header: copyright line, music, title block
        db      "g GCE 2026",$80
        dw      music_none
        db      $F8,$50,$20,-$45        ; height, width, y, x of the title
        db      "AS09 DEMO",$80
        db      0

start:
        jsr     DP_to_C8
        ldx     #objects
        ldb     #MAX_OBJECTS
init_loop
        lda     #FLAGS_START
        sta     OB_flags,x
        clr     OB_y,x
        clr     OB_x,x
        ldd     #SPEED<<8|SPEED
        std     OB_vel,x
        leax    Object,x
        decb
        bne     init_loop
        ldd     #0
        std     score

main_loop:
        jsr     Wait_Recal
        jsr     Intensity_7F
        inc     <frame_count&$FF
        ; the title string at the top of the screen
        ldu     #title_text
        lda     #$70
        ldb     #-$50
        jsr     Print_Str_d
        ; the ship in the middle
        jsr     Reset0Ref
        lda     #SHIP_SCALE
        sta     VIA_t1_cnt_lo
        ldx     #ship_shape
        jsr     Draw_VLc
        ; every object that is alive
        ldx     #objects
        ldb     #MAX_OBJECTS
obj_loop
        lda     OB_flags,x
        bita    #FLAG_ALIVE
        beq     obj_next
        pshs    b,x
        lda     OB_y,x
        adda    OB_vel,x
        sta     OB_y,x
        ldb     OB_x,x
        addb    OB_vel+1,x
        stb     OB_x,x
        jsr     Moveto_d
        ldx     #dot_shape
        jsr     Draw_VLc
        puls    b,x
obj_next
        leax    Object,x
        decb
        bne     obj_loop
        ; the score, read through a table of digit strings
        ldd     score
        addd    #1
        std     score
        andb    #7
        lslb
        ldx     #digit_table
        ldu     b,x
        lda     #$E0
        ldb     #lo -$20                ; hi and lo only begin an expression
        jsr     Print_Str_d
        jmp     main_loop_far

        nop     3                       ; three nop instructions, as padding

; vector lists: count-1, then dy,dx pairs
ship_shape:
        db      4-1
        db      $20,$10
        db      -$40,0
        db      $20,-$10
        db      0,0
dot_shape
        db      1-1,0,2

title_text
        db      "SCORE\t",$80
digit_table
        dw      digit0,digit1,digit2,digit3
        dw      digit4,digit5,digit6,digit7
digit0  db      "0",$80
digit1  db      '1',$80
digit2  db      "2",$80
digit3  db      "3",$80
digit4  db      "4",$80
digit5  db      "5",$80
digit6  db      "6",$80
digit7  db      "7",$80

; words and split bytes of the routine addresses, for a jump table read by index
vectors_hi
        db      hi Wait_Recal,hi Print_Str_d,hi Draw_VLc
vectors_lo
        db      lo Wait_Recal,lo Print_Str_d,lo Draw_VLc
sizes   db      Object,OB_size_core,OB_trail,MAX_OBJECTS*Object

music_none
        db      0,0

        align   16
padding_end
        rmb     4
        fcc     "END"
        org     $0400
main_loop_far
        jmp     main_loop
        end     start
