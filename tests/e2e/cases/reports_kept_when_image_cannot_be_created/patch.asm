 name "nodir/out"
 org $10
 fcb 1
