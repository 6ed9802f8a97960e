* Directives shared with as09, with the bytes as09 1.42 gives for them (as09 -n).
	org	$100
count	=	1
	fcb	count
count	=	count+1
	fcb	count
	fcb	later		; forward: pass 1's last value
	ldx	later		; and the 16-bit form
later	set	5
later	set	9
	fcb	later
	db	"HI",0
	dw	$1234
	ds	2
	align	4
	fcb	$AA
	fcc	"HI",$80
	fcw	1<<8|2
	title	"Community directives"
	nolist
	fcb	1		; not listed
	nolist
	fcb	2		; not listed
	list
	fcb	3		; not listed
	list
	fcb	4
	setdp	$C800
	lda	$C812
	setdp	-1
	lda	$0012
	end	$100
	fcb	$EE		; assembled after end
