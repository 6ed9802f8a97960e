 org 0
 fcb 0
 org $c880
 fdb $1234
