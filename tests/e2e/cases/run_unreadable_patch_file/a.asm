 org $20
 fcb $a1
