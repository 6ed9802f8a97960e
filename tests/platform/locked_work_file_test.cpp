// platform/locked_work_file_test.cpp: the work file is created or emptied, held by one run at a
// time, never emptied through a second name, and free again once closed.
#include "platform/locked_work_file.hpp"

#include "platform/descriptor_io.hpp"
#include "platform/folders.hpp"
#include "scratch_folder.hpp"

namespace {

class LockedWorkFile : public ScratchFolder {
 protected:
  std::string work() const { return path("Fwd_refs"); }
};

TEST_F(LockedWorkFile, CreatesOrEmptiesAndHoldsItAgainstOtherRuns) {
  // Filling the file first shows that opening it empties an earlier run's records.
  write(work(), "records of an earlier run");
  int held = -1;
  ASSERT_EQ(WorkFileOpening::opened, open_locked_work_file(work().c_str(), held));
  EXPECT_EQ("", read(work()));
  int second = -1;
  // A second opening while the first is held is refused as in_use and leaves its descriptor at -1.
  EXPECT_EQ(WorkFileOpening::in_use, open_locked_work_file(work().c_str(), second));
  EXPECT_EQ(-1, second);

  // Records go in and come back byte for byte.
  ASSERT_EQ(static_cast<std::ptrdiff_t>(TEXT_MODE_BYTES.size()),
            write_some(held, TEXT_MODE_BYTES.data(), TEXT_MODE_BYTES.size()));
  // Writing leaves the position at the end, so reading back needs a rewind; TEXT_MODE_BYTES shows
  // no line-end or $1A translation.
  ASSERT_TRUE(rewind_descriptor(held));
  char back[32] = {};
  EXPECT_EQ(TEXT_MODE_BYTES,
            std::string(back, static_cast<std::size_t>(read_some(held, back, sizeof back))));
  close_descriptor(held);

  // Closing released the hold, so opening succeeds again; after removal, opening creates the file
  // anew.
  ASSERT_EQ(WorkFileOpening::opened, open_locked_work_file(work().c_str(), second));
  close_descriptor(second);
  std::filesystem::remove(native(work()));
  ASSERT_EQ(WorkFileOpening::opened, open_locked_work_file(work().c_str(), second));
  EXPECT_TRUE(path_exists(work()));
  close_descriptor(second);
}

TEST_F(LockedWorkFile, RefusesAFileWithASecondName) {
  write(path("precious.txt"), "keep me");
  std::error_code failed;
  // The work file's name becomes a second link to precious.txt; opening must refuse it and leave
  // that file's bytes alone.
  std::filesystem::create_hard_link(native(path("precious.txt")), native(work()), failed);
  if (failed) GTEST_SKIP() << "no hard links here: " << failed.message();
  int descriptor = -1;
  EXPECT_EQ(WorkFileOpening::cannot_create, open_locked_work_file(work().c_str(), descriptor));
  EXPECT_EQ("keep me", read(path("precious.txt")));
}

TEST_F(LockedWorkFile, RefusesAFolder) {
  std::filesystem::create_directory(native(work()));
  int descriptor = -1;
  EXPECT_EQ(WorkFileOpening::cannot_create, open_locked_work_file(work().c_str(), descriptor));
}

}  // namespace
