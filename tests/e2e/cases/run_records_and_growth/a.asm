 org $40
 fcc "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij"
 org $80
 fdb $1234
