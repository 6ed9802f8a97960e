 nop [31mred[0m	tab
