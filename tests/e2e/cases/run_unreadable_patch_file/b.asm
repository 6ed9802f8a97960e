 fcb $b2
