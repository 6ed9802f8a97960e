// platform/folders_test.cpp: path spelling (separators, roots, drive letters, folder parts) as
// each system spells paths, and folder listing with names that are not ASCII.
#include "platform/folders.hpp"

#include <algorithm>

#include "scratch_folder.hpp"

namespace {

// One path with the root length and folder part expected of it; each system has its own table,
// since what counts as a separator or a drive differs.
struct Spelling {
  const char* path;
  std::size_t root;    // root_length
  const char* folder;  // folder_part
};

// clang-format off
#ifdef _WIN32
constexpr Spelling SPELLINGS[] = {
    // path            root  folder
    {"name.asm",       0,    ""},
    {"src/name.asm",   0,    "src/"},
    {"src\\name.asm",  0,    "src\\"},
    {"/abs/name.asm",  1,    "/abs/"},
    {"\\abs\\x.asm",   1,    "\\abs\\"},
    {"C:/games/x.asm", 3,    "C:/games/"},
    {"c:\\x.asm",      3,    "c:\\"},
    {"D:x.asm",        2,    "D:"},
    {"1:x.asm",        0,    ""},
};
#else
// Only '/' separates here and a drive letter is plain text, so "src\\name.asm" has no folder part
// and "C:/games/x.asm" has no root but still splits at its last '/'.
constexpr Spelling SPELLINGS[] = {
    // path            root  folder
    {"name.asm",       0,    ""},
    {"src/name.asm",   0,    "src/"},
    {"src\\name.asm",  0,    ""},
    {"/abs/name.asm",  1,    "/abs/"},
    {"C:/games/x.asm", 0,    "C:/games/"},
    {"D:x.asm",        0,    ""},
};
#endif
// clang-format on

TEST(PathSpelling, RootsAndFolderParts) {
  for (const Spelling& spelling : SPELLINGS) {
    SCOPED_TRACE(spelling.path);
    EXPECT_EQ(spelling.root, root_length(spelling.path));
    EXPECT_EQ(spelling.folder, folder_part(spelling.path));
  }
  EXPECT_TRUE(is_separator('/'));
  EXPECT_FALSE(is_separator(':'));
}

class Folders : public ScratchFolder {};

TEST_F(Folders, ListsEveryNameAndSeesWhatExists) {
  // Mixed case and UTF-8 names that are not ASCII must come back from the listing byte for byte.
  const std::string names[] = {"Intro.ASM", "\xC3\xA9t\xC3\xA9.inc", "\xE6\xBC\xA2.asm"};
  for (const std::string& name : names) write(path(name), "x");
  std::filesystem::create_directory(native(path("sub")));
  std::vector<std::string> listed = folder_entries(path(""));
  // No order of listing is assumed: sorting lets binary_search find each name.
  std::sort(listed.begin(), listed.end());
  for (const std::string& name : names) {
    EXPECT_TRUE(std::binary_search(listed.begin(), listed.end(), name)) << name;
    EXPECT_TRUE(path_exists(path(name))) << name;
  }
  EXPECT_TRUE(std::binary_search(listed.begin(), listed.end(), "sub"));
  EXPECT_TRUE(path_exists(path("sub")));
  EXPECT_FALSE(path_exists(path("missing.asm")));
  // A folder that does not exist lists as empty rather than failing.
  EXPECT_TRUE(folder_entries(path("missing")).empty());
}

}  // namespace
