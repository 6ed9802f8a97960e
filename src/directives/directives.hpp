// directives/directives.hpp: executes one directive line.
#pragma once

// Runs directive number code on the operand at Optr (both passes).
void do_pseudo(int code);
