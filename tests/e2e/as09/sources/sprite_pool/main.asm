; main.asm: a pool of sprites in the as09 syntax: a struct with an offset, every indexed form
; on its fields, register lists, aligned tables and reserved space.
Wait_Recal      equ     $F192
Reset0Ref       equ     $F354
Moveto_d        equ     $F312
Draw_VLc        equ     $F3CE
POOL            equ     6

        struct  Sprite,1                ; byte 0 of a record is its kind, not a field here
        db      SP_y
        db      SP_x
        dw      SP_shape
        align   4
        label   SP_head
        ds      SP_path,5
        end struct

        bss
        org     $C900
pool    ds      Sprite*POOL
count:  rmb     1

        code
        org     0
        db      "g GCE 2026",$80
        dw      silence
        db      $F8,$50,$20,-$40
        db      "SPRITES",$80,0

start   ldu     #pool
        ldb     #POOL
clear   clr     ,u+
        decb
        bne     clear
frame   jsr     Wait_Recal
        ldx     #pool
        ldy     #moves
        lda     #POOL
        sta     count
each    pshs    x,y
        jsr     Reset0Ref
        puls    x,y
        lda     SP_y,x
        adda    ,y+
        sta     SP_y,x
        ldb     SP_x,x
        addb    ,y+
        stb     <<SP_x,x                ; the 5-bit offset, forced
        pshs    dp,x,y
        jsr     Moveto_d
        ldx     [SP_shape,x]
        ldx     #shape
        jsr     Draw_VLc
        puls    dp,x,y
        leax    Sprite,x
        lda     count
        deca
        sta     count
        bne     each
        ldx     #moves
        lda     a,x
        ldb     b,y
        ldd     d,u
        lda     ,--x
        ldb     ,x++
        leay    -Sprite*2,y
        leau    >SP_path,u
        lda     [,y++]
        ldd     [shape_ptr]
        lda     shape,pc
        leax    silence,pc
        tfr     a,dpr
        tfr     ccr,b
        exg     x,y
        pshu    a,b,x,sp
        pulu    a,b,x,sp
        jmp     far_frame

        align   8
moves   db      1,-1,2,-2,0,1
        db      -1,0
shape_ptr
        dw      shape
shape   db      3-1
        db      $10,$10,-$20,0,$10,-$10
        align   4
sizes   db      Sprite,SP_y,SP_x,SP_shape,SP_head,SP_path
        rmb     3
        ds      2
silence db      0,0
        nop     3

        org     $0400
far_frame
        jmp     frame
