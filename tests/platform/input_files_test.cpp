// platform/input_files_test.cpp: inputs are read byte for byte (no line-end or $1A handling),
// a folder is refused as one, a missing file as missing.
#include "platform/input_files.hpp"

#include <cerrno>

#include "platform/descriptor_io.hpp"
#include "scratch_folder.hpp"

namespace {

class InputFiles : public ScratchFolder {};

TEST_F(InputFiles, ReadsEveryByteOfARegularFile) {
  const std::string name = path("p\xC3\xA4tch.asm");
  write(name, TEXT_MODE_BYTES);
  const int descriptor = open_input(name);
  ASSERT_GE(descriptor, 0);
  InputKind kind = InputKind::other;
  ASSERT_TRUE(input_kind(descriptor, kind));
  EXPECT_EQ(InputKind::regular, kind);
  char bytes[64] = {};
  const std::ptrdiff_t count = read_some(descriptor, bytes, sizeof bytes);
  EXPECT_EQ(TEXT_MODE_BYTES, std::string(bytes, static_cast<std::size_t>(count)));
  EXPECT_EQ(0, read_some(descriptor, bytes, sizeof bytes));
  close_descriptor(descriptor);
}

TEST_F(InputFiles, RefusesFoldersAndMissingFiles) {
  std::filesystem::create_directory(native(path("folder")));
  errno = 0;
  int descriptor = open_input(path("folder"));
  if (descriptor >= 0) {  // POSIX opens a folder; its kind refuses it
    InputKind kind = InputKind::regular;
    ASSERT_TRUE(input_kind(descriptor, kind));
    EXPECT_EQ(InputKind::folder, kind);
    close_descriptor(descriptor);
  } else {
    EXPECT_EQ(EISDIR, errno);
  }
  errno = 0;
  descriptor = open_input(path("missing.asm"));
  EXPECT_EQ(-1, descriptor);
  EXPECT_EQ(ENOENT, errno);
}

}  // namespace
