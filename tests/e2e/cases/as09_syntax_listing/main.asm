; A hook in the as09 syntax: equates from an include, precedence,
; escaped strings through a character map, a struct, and nop n.
	include "vectrex.i"
	org $20
start:	jsr	Wait_Recal
	lda	# ( SCALE + 1 ) * 2	; 0x12
	lda	# hi Message
	ldb	#lo(Message)
	leax	Message , pc
	ldd	# 'ab'
	tfr	a , dpr
	nop	2
	struct	Obj
	db	o_y
	db	o_x
	dw	o_shape
	end struct
	ldb	o_x , u
	bra	start
	cmap	"a", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
Message	db	"hi\tthere!", $80
	cmap
	fcc	"ok\n"
