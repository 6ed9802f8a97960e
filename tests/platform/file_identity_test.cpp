// platform/file_identity_test.cpp: one file has one identity however its path is spelt, and
// the same one through an open descriptor; other files, and missing ones, do not share it.
#include "platform/file_identity.hpp"

#include "platform/descriptor_io.hpp"
#include "platform/input_files.hpp"
#include "scratch_folder.hpp"

namespace {

class FileIdentityTest : public ScratchFolder {};

TEST_F(FileIdentityTest, SpellingsOfOneFileAgreeAndOthersDiffer) {
  write(path("rom.vec"), "g GCE");
  write(path("other.vec"), "g GCE");
  std::filesystem::create_directory(native(path("sub")));
  const std::optional<FileIdentity> rom = identity_of(path("rom.vec"));
  ASSERT_TRUE(rom.has_value());
  EXPECT_EQ(rom, identity_of(path("./rom.vec")));
  EXPECT_EQ(rom, identity_of(path("sub/../rom.vec")));
  EXPECT_NE(rom, identity_of(path("other.vec")));
  EXPECT_FALSE(identity_of(path("missing.vec")).has_value());
  EXPECT_TRUE(identity_of(path("sub")).has_value());

  const int descriptor = open_input(path("rom.vec"));
  ASSERT_GE(descriptor, 0);
  EXPECT_EQ(rom, identity_of_open(descriptor));
  close_descriptor(descriptor);
  EXPECT_FALSE(identity_of_open(-1).has_value());
}

TEST_F(FileIdentityTest, HardLinkIsTheSameFile) {
  write(path("rom.vec"), "g GCE");
  std::error_code failed;
  std::filesystem::create_hard_link(native(path("rom.vec")), native(path("alias.vec")), failed);
  if (failed) GTEST_SKIP() << "no hard links here: " << failed.message();
  EXPECT_EQ(identity_of(path("rom.vec")), identity_of(path("alias.vec")));
}

}  // namespace
