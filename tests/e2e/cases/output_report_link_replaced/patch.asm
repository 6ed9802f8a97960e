 org $10
 fcb 1
