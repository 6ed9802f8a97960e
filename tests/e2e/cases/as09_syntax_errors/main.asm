; Mistakes in the as09 syntax, each reported on its line.
	org $20
	lda #1 2		; two terms
	db "unclosed
	dw 'abc'
	db "\q"		; no mistake: an unknown escape is its character
	lda <<20,x
	nop -1
	fcc /slashes/
	syntax as08
	label outside
	struct Obj
	rts
