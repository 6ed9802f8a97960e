; main.asm: a menu cartridge in the as09 syntax: code, data and bss segments interleaved, text
; with escapes mapped through cmap, and tables whose values lean on as09's precedence.
Wait_Recal      equ     $F192
DP_to_D0        equ     $F1AA
Intensity_7F    equ     $F2A9
Print_Str_d     equ     $F37A
Read_Btns       equ     $F1BA
Vec_Btn_State   equ     $C80F

ITEMS           equ     3
ROW_STEP        equ     -$18
TOP_ROW         equ     $40
LEFT            equ     -$60
; precedence: << below + and -, & below =, | below ^, && below |
ROW_OF_LAST     equ     TOP_ROW+ROW_STEP*(ITEMS-1)
MASK            equ     1<<ITEMS-1              ; (1<<2): shift binds looser than -
SAME            equ     ITEMS=3&1               ; (ITEMS=3)&1
MIXED           equ     2|4^6                   ; 2|(4^6)
BOTH            equ     ITEMS>2&&MASK!=0

        if      ITEMS>8
        db      "too many items"
        else
VERSION equ     $0102
        endif

        bss
        org     $C880
cursor  ds      1
pressed rmb     1
ticks   ds      2

        data
        org     $0200
; strings: "\t" and the other escapes become single bytes, a trailing $80 ends each one
item_start
        db      "START\t\'GAME\'",$80     ; the other quote may be escaped
item_sound
        db      'SOUND "ON"\a',$80
item_quit
        db      "QUIT\x21\0",$80
        cmap    "a","ABCDEFGHIJKLMNOPQRSTUVWXYZ"   ; lower case printed as upper case
item_help
        db      "help me",$80
        cmap                                        ; back to the identity
banner  fcc     "MENU\r\n"
        fcb     $80

        code
        org     0
        db      "g GCE 2026",$80
        dw      tune
        db      $F8,$50,$20,LEFT
        db      "MENU",$80
        db      0

start   lda     #0
        sta     cursor
        sta     pressed
loop:   jsr     Wait_Recal
        jsr     Intensity_7F
        ldx     #item_table
        lda     #TOP_ROW
        ldb     #ITEMS
draw    pshs    a,b,x
        ldb     #LEFT
        ldu     ,x
        jsr     Print_Str_d
        puls    a,b,x
        adda    #ROW_STEP
        leax    2,x
        decb
        bne     draw
        ; the cursor row: TOP_ROW + cursor * ROW_STEP, worked out with mul
        lda     cursor
        ldb     #lo ROW_STEP
        mul
        addb    #TOP_ROW
        tfr     b,a
        ldb     #LEFT-$10
        ldu     #arrow
        jsr     Print_Str_d
        jsr     Read_Btns
        anda    #MASK
        beq     loop
        inc     cursor
        lda     cursor
        cmpa    #ITEMS
        blo     loop
        clr     cursor
        jmp     far_loop

        data
item_table
        dw      item_start,item_sound,item_quit
arrow   db      ">",$80
tune    db      0,0
values  db      ROW_OF_LAST&$FF,MASK,SAME,MIXED,BOTH
        db      hi VERSION,lo VERSION,hi VERSION+$100
        dw      VERSION*2+1,(VERSION>>4)&$0F,-VERSION,~VERSION
        dw      'OK',"A"+1,36#VECTREX&$FFFF,0x7F|0b10000000,@17
        db      2+3*4-1,(2+3)*4,100/7%3,!0,!ITEMS,-1>>4&$0F

        code
        org     $0300
far_loop
        jmp     loop
        end     start
