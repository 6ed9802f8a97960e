* second file










 LDAA #1
label: xyz 2
 nop
