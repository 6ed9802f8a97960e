 org $10
 fcb 1,later
 crc want
later equ 300
want equ $1234
