 name "gämé"
 org $10
 include "lïb/ünïts.inc"
 incbin "dätä.bin",1
