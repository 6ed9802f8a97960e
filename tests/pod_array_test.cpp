// pod_array_test.cpp: PodArray, the growable array of the symbol table: elements survive every
// growth (past the size where a block gets a mapping of its own) and a move; zeroing growth.
#include <cstdint>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "pod_array.hpp"

namespace {

TEST(PodArray, KeepsEveryElementThroughGrowth) {
  PodArray<uint32_t> array;
  EXPECT_TRUE(array.empty());
  constexpr uint32_t COUNT = 300000;  // about 1.2 MB, grown many times
  for (uint32_t i = 0; i < COUNT; ++i) array.push_back(i * 7u);
  ASSERT_EQ(COUNT, array.size());
  for (uint32_t i = 0; i < COUNT; ++i) ASSERT_EQ(i * 7u, array[i]) << i;
}

TEST(PodArray, AppendsRunsOfAnyLength) {
  PodArray<char> text;
  std::string expected;
  for (std::size_t length : {0u, 1u, 63u, 64u, 65u, 1000u, 100000u}) {
    const std::string run(length, static_cast<char>('a' + length % 26));
    text.append(run.data(), run.size());
    text.push_back('\0');
    expected += run;
    expected += '\0';
  }
  ASSERT_EQ(expected.size(), text.size());
  EXPECT_EQ(expected, std::string(text.data(), text.size()));
}

// The symbol table's slots are zeroed and doubled this way: all zero after every growth.
TEST(PodArray, AssignZeroedClearsOldAndNewElements) {
  PodArray<uint32_t> slots;
  for (std::size_t count = 1024; count <= (std::size_t{1} << 18); count *= 2) {
    for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = 0xDEADBEEF;
    slots.assign_zeroed(count);
    ASSERT_EQ(count, slots.size());
    for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(0u, slots[i]) << count << " " << i;
  }
  slots.assign_zeroed(0);
  EXPECT_TRUE(slots.empty());
}

TEST(PodArray, MoveLeavesTheSourceEmpty) {
  PodArray<int> from;
  for (int i = 0; i < 100; ++i) from.push_back(i);
  PodArray<int> to = std::move(from);
  EXPECT_TRUE(from.empty());  // NOLINT(bugprone-use-after-move): the moved-from state is the point
  EXPECT_EQ(100u, to.size());
  EXPECT_EQ(99, to[99]);
  to = PodArray<int>();
  EXPECT_TRUE(to.empty());
}

}  // namespace
