; frame_after.asm: the lines assembled after every row of table.txt: a label far ahead of the
; row, so forward references and PC-relative operands have a fixed value.
        org     $2000
fwd     rts
