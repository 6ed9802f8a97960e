 name "out\game"
 org $10
 fcb 1
