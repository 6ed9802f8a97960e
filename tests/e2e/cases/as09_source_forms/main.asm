; The as09 forms that real sources use, then a classic tail.
	org	$20
Size=3			; NAME=expr in any spacing
Step =Size*2
Last= Step+1
	db	Size,Step,Last
	ldd	#(hi($20))*256+(lo(-$1c))
	lda	hi $1234,x
	lsl	[lo 20328,s]
	db	"[\]^\q"	; unknown escapes: the character
	adca	','*4
	lda	>$1000-' ',x
	cmap	"c",83		; only db and fcc strings are mapped
	db	"c"
	fcb	"c"
	cmap	"A","\e"	; taken as written: A and B
	db	"AB"
	cmap
put	macro
	db	\2
	endm
	put	1,lo $5607,3
	put	1, 2 + 3 ,4
	syntax	classic
N=1
	fcb	N
	adca	',*4
	lda	' ,x
