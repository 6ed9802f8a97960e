 name "nodir/game"
 org $10
 fcb 1
