// large_blocks.hpp: asks the allocator to give each large block a mapping of its own. A leaf,
// so that the driver and the symbol table, whichever runs first, can both ask.
#pragma once

// From the first call on, a block of 64 KiB or more gets a mapping of its own (with glibc;
// elsewhere it does nothing). realloc moves such a block to a larger mapping without copying
// its bytes, which is how the symbol table's arrays grow, and free gives it back whole.
void map_large_blocks_apart();
