// platform/replaceable_files_test.cpp: temporaries are new unique files that take binary bytes
// unchanged, can be removed while still open (as an interruption does), and replace their
// target in one step.
#include "platform/replaceable_files.hpp"

#include <cerrno>
#include <cstring>

#include "platform/folders.hpp"
#include "scratch_folder.hpp"

namespace {

class ReplaceableFiles : public ScratchFolder {
 protected:
  // A temporary name's template in the scratch folder; create_temporary fills it in.
  std::string template_name() const { return path(".cartpatch-XXXXXX"); }
};

TEST_F(ReplaceableFiles, TemporariesAreNewFilesWithUniqueNames) {
  std::string first = template_name(), second = template_name();
  const int one = create_temporary(first.data());
  const int two = create_temporary(second.data());
  ASSERT_GE(one, 0);
  ASSERT_GE(two, 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(std::string::npos, first.find("XXXXXX"));
  EXPECT_TRUE(path_exists(first));
  EXPECT_TRUE(path_exists(second));
  std::fclose(binary_write_stream(one));
  std::fclose(binary_write_stream(two));
}

TEST_F(ReplaceableFiles, ReplacesTheTargetWithTheBytesWritten) {
  const std::string target = path("r\xC3\xB6m-patched.vec");
  write(target, "old image");
  std::string temporary = template_name();
  std::FILE* stream = binary_write_stream(create_temporary(temporary.data()));
  ASSERT_NE(nullptr, stream);
  ASSERT_EQ(TEXT_MODE_BYTES.size(),
            std::fwrite(TEXT_MODE_BYTES.data(), 1, TEXT_MODE_BYTES.size(), stream));
  ASSERT_EQ(0, std::fclose(stream));
  ASSERT_TRUE(replace_file(temporary.c_str(), target.c_str()));
  EXPECT_EQ(TEXT_MODE_BYTES, read(target));
  EXPECT_FALSE(path_exists(temporary));
}

TEST_F(ReplaceableFiles, RemovesATemporaryStillBeingWritten) {
  std::string temporary = template_name();
  std::FILE* stream = binary_write_stream(create_temporary(temporary.data()));
  ASSERT_NE(nullptr, stream);
  std::fputs("half an image", stream);
  std::fflush(stream);
  remove_file(temporary.c_str());
  std::fclose(stream);
  EXPECT_FALSE(path_exists(temporary));
}

TEST_F(ReplaceableFiles, FailuresSayWhy) {
  std::filesystem::create_directory(native(path("folder")));
  EXPECT_TRUE(is_folder(path("folder")));
  EXPECT_FALSE(is_folder(path("missing")));
  std::string nowhere = path("missing/.cartpatch-XXXXXX");
  errno = 0;
  EXPECT_EQ(-1, create_temporary(nowhere.data()));
  EXPECT_EQ(ENOENT, errno);
  errno = 0;
  EXPECT_FALSE(replace_file(path("missing.tmp").c_str(), path("target").c_str()));
  EXPECT_EQ(ENOENT, errno);
  remove_file(path("missing.tmp").c_str());  // nothing to remove: no failure either
}

}  // namespace
