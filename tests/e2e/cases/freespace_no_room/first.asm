* first.asm: the 8 erased bytes at the ROM's end are all the room there is
        free    $0FF8,$0FFF
        freespace
short   fcc     "SHORT"         ; 5 bytes: $0FF8-$0FFC
