* hooks.i: the macros both patch files call, in the classic syntax.
SET_INTENSITY macro level
 lda #level
 jsr $F2AB
 endm
* wait count frames; the loop label is local to each expansion
WAIT macro count
 local again
 ldb #count
again: jsr $F192
 decb
 bne again
 endm
