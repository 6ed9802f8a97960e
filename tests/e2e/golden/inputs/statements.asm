* statements.asm: the statement kinds the generated patch does not reach, assembled before it.
	crc	$A12EC1BE	; the generated 1 KB ROM
	length	1024
	name	"golden"
	patch	"fix"
	ttl	Golden statements
WIDTH	equ	32
HEIGHT	equ	WIDTH/2+1
	org	$0300
start	setdp	$C8
	lda	$C880		; direct: the page is $C8
	ldx	>$C882		; forced extended
	setdp	0
	if	WIDTH-16
	fcb	WIDTH,HEIGHT
	else
	fcb	0
	endif
	ifdef	WIDTH
	ifndef	MISSING
	include	"included.inc"
	endif
	endif
	opt	c
	bsz	2
	fill	$AA,3
	spc
	page
	jmp	start
	end
