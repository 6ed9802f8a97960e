// large_blocks_test.cpp: after map_large_blocks_apart(), a large block keeps getting a mapping
// of its own, where glibc would have raised its threshold past it.
#include <cstdlib>

#include <gtest/gtest.h>

#include "large_blocks.hpp"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Allocates size bytes and writes one, so that the block is really allocated.
[[maybe_unused]] char* allocate(std::size_t size) {
  char* volatile block = static_cast<char*>(std::malloc(size));
  if (block != nullptr) block[0] = 1;
  return block;
}

// By default glibc raises its threshold to the size of a mapped block when that block is freed,
// so the next block of half that size would come from the heap. A block smaller than the heap's
// free top comes from there whatever the threshold, hence the large sizes.
TEST(LargeBlocks, TheThresholdStaysWhereItWasSet) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "only glibc's own allocator counts its mappings";
#else
  map_large_blocks_apart();
  std::free(allocate(std::size_t{1} << 20));
  const std::size_t mapped_before = mallinfo2().hblks;
  char* const block = allocate(std::size_t{512} << 10);
  ASSERT_NE(nullptr, block);
  EXPECT_EQ(mapped_before + 1, mallinfo2().hblks);
  std::free(block);
#endif
}

}  // namespace
