; frame_before.asm: the lines assembled before every row of table.txt. Equates, a label well
; behind the row (out of a short branch's reach) and one in reach, then the row's origin.
BYTE    equ     $12
WORD    equ     $1234
MINUS2  equ     -2
        org     $0F00
back    rts
        org     $0FC0
near    rts
        org     $1000
