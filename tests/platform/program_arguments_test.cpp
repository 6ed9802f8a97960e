// platform/program_arguments_test.cpp: the arguments reach the run as UTF-8, the program's
// name first; on Windows they come from the command line itself and the name has no ".exe".
#include "platform/program_arguments.hpp"

#include <gtest/gtest.h>

namespace {

TEST(ProgramArguments, NameFirstInUtf8) {
  char name[] = "cartpatch";
  char rom[] = "r\xC3\xB6m.vec";
  char* argv[] = {name, rom, nullptr};
  const std::vector<std::string> arguments = program_arguments(2, argv);
  ASSERT_FALSE(arguments.empty());
#ifdef _WIN32
  // This test program's own command line: its name, without the suffix.
  const std::string& own = arguments[0];
  EXPECT_EQ(std::string::npos, own.find(".exe")) << own;
  EXPECT_NE(std::string::npos, own.find("platform_tests")) << own;
#else
  EXPECT_EQ((std::vector<std::string>{"cartpatch", "r\xC3\xB6m.vec"}), arguments);
#endif
}

}  // namespace
