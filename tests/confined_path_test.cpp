// confined_path_test.cpp: paths named by a source are used as they are, or, when confined,
// reduced to a plain name in the current directory.
#include "confined_path.hpp"

#include "run_state.hpp"
#include "test_support.hpp"

namespace {

using ConfinedPathTest = AsmTest;

TEST_F(ConfinedPathTest, OffLeavesEveryPathAlone) {
  for (const char* path : {"out/game", "/etc/passwd", "../x", "", "."})
    EXPECT_EQ(confined_path(run(), path), path) << path;
}

TEST_F(ConfinedPathTest, OnGivesAPlainNameThatIsNeverSpecial) {
  run().confine_paths = true;
  const struct {
    const char* path;
    const char* plain;
  } cases[] = {
      // clang-format off
      {"game", "game"},           {"out/game", "out_game"}, {"/etc/passwd", "_etc_passwd"},
      {"../../x", ".._.._x"},     {"", "_"},                {".", "_."},
      {"..", "_.."},              {"/", "_"},
      // clang-format on
  };
  for (const auto& c : cases) EXPECT_EQ(confined_path(run(), c.path), c.plain) << c.path;
}

}  // namespace
