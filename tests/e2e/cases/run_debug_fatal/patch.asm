 fcb 1
 length needed
needed equ 1000
