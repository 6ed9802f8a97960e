 org $fffe
 fdb $1234
 fdb $5678,$9abc
 org $10000
 rmb 4
 fcb 1
