        pag
* data.asm: the tables hook reads, in the erased space and past the ROM's end.
        org     $C880
frames  rmb     1
last    rmb     3
        spc

        org     $01C0
table   fcb     1,2,,$FF,<$1FF
        fill    $AA,3
        zmb     2
        fcc     "OK"
tblend
SIZE    equ     tblend-table
vector  fdb     table,hook
        bsz     1

        org     $0200
        fdb     $CAFE,-1        ; grows the image by four bytes
