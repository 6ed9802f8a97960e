 crc 0
 org $20
 fcb 1,2,3
 org $21
 fcb $aa,$aa
end_of_rom equ $50
 org end_of_rom+$10
 fcc "NEW"
