 org $20
 fcb 1,2
