 crc $12345678
 org $10
 fcb 1
