 org $10
 ifdef FAST
 fcb LEVEL
 endif
