; Vectrex BIOS entry points, guarded as the usual equates file is.
	if INCLUDE_I != 1
INCLUDE_I	equ	1
Wait_Recal	equ	$F192
SCALE	equ	0x08
	endif
