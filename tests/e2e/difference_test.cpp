// e2e/difference_test.cpp: the failure text of the end-to-end runner: a unified diff for text,
// the first differing offset for binary content.
#include "difference.hpp"

#include <gtest/gtest.h>

namespace {

TEST(DifferenceTest, EqualContentDescribesNothing) {
  EXPECT_EQ("", describe_difference("a.lst", "x\n", "x\n"));
}

// The change at step 6 and the added line at step 15 are 9 steps apart, more than 7, so they form
// separate hunks; the second hunk has three context lines before it and none after.
TEST(DifferenceTest, TextGetsAUnifiedDiffWithContext) {
  const std::string expected = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n";
  const std::string actual = "1\n2\n3\n4\n5\nsix\n7\n8\n9\n10\n11\n12\n13\n14\nfifteen\n";
  EXPECT_EQ(
      "--- expected/a.lst\n+++ actual/a.lst\n"
      "@@ -3,7 +3,7 @@\n 3\n 4\n 5\n-6\n+six\n 7\n 8\n 9\n"
      "@@ -12,3 +12,4 @@\n 12\n 13\n 14\n+fifteen\n",
      describe_difference("a.lst", expected, actual));
}

// Changes at steps 0-1 and 3-4 lie within 7 steps of each other, so they share one hunk whose only
// context line is b.
TEST(DifferenceTest, NearbyChangesShareAHunk) {
  EXPECT_EQ("--- expected/s\n+++ actual/s\n@@ -1,3 +1,3 @@\n-a\n+A\n b\n-c\n+C\n",
            describe_difference("s", "a\nb\nc\n", "A\nb\nC\n"));
}

// The NUL makes both inputs binary; appending one byte leaves the first 8 bytes equal, which gives
// the prefix message.
TEST(DifferenceTest, BinaryGetsTheFirstDifferingOffset) {
  const std::string expected("g GCE\0\1\2", 8), actual("g GCE\0\7\2\3", 9);
  EXPECT_EQ(
      "binary file x.vec differs: first difference at offset 6 (0x6): expected 0x01, "
      "got 0x07; sizes: expected 8, got 9\n",
      describe_difference("x.vec", expected, actual));
  EXPECT_EQ(
      "binary file x.vec differs: one is a prefix of the other, up to offset 8; sizes: "
      "expected 8, got 9\n",
      describe_difference("x.vec", expected, expected + '\3'));
}

}  // namespace
