// staged_file_test.cpp: a staged output whose temporary cannot take its target's place.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "diagnostics.hpp"
#include "staged_file.hpp"
#include "test_support.hpp"

namespace {

// A folder standing where the report goes: the rename fails, and the failure is reported once.
// The temporary is gone, the folder stays, and committing the reports again (as a failed run
// does) finds nothing left to do.
TEST_F(AsmTest, ReportThatCannotTakeItsPlaceIsReportedOnceAndRemoved) {
  FILE* report = stage_open(run().staged, "x.lst", StagedKind::report);
  ASSERT_NE(nullptr, report);
  std::fputs("listing\n", report);
  ASSERT_EQ(0, mkdir("x.lst", 0755));
  write_file("x.lst/kept", "kept");
  try {
    commit_staged(run().staged, StagedKind::report);
    ADD_FAILURE() << "the rename over a folder succeeded";
  } catch (const FatalError& failure) {
    // The temporary's name is made up at random: the message's two ends are known.
    const std::string message = failure.what();
    EXPECT_EQ(0u, message.rfind("Unable to rename \"", 0)) << message;
    const std::string tail = "\" to \"x.lst\" - Is a directory";
    EXPECT_TRUE(message.size() > tail.size() &&
                message.compare(message.size() - tail.size(), tail.size(), tail) == 0)
        << message;
  }
  EXPECT_EQ(std::vector<std::string>{"x.lst"}, files_in("."));
  EXPECT_EQ("kept", read_file("x.lst/kept"));
  EXPECT_NO_THROW(commit_staged(run().staged, StagedKind::report));
}

}  // namespace
