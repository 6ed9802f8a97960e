// directives/directives.hpp: executes one directive line.
// Every directive but equ first defines its label at Pc; equ defines it at the value.
#pragma once

// Runs directive number code on the operand at Optr (both passes).
void do_pseudo(int code);
