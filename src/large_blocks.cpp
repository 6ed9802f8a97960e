// large_blocks.cpp: the allocator setting behind map_large_blocks_apart().
// glibc's own threshold starts at 128 KiB and rises after frees, so growing arrays get copied.
#include "large_blocks.hpp"

#include <cstdlib>  // defines __GLIBC__ with the C library's other macros

#ifdef __GLIBC__
#include <malloc.h>
#endif

void map_large_blocks_apart() {
#ifdef __GLIBC__
  // A fixed threshold also stops glibc from raising it when a mapped block is freed. Setting
  // it again at the start of each run changes nothing.
  mallopt(M_MMAP_THRESHOLD, 64 << 10);
#endif
}
