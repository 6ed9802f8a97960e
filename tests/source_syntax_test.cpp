// source_syntax_test.cpp: the names of the two syntaxes.
#include "source_syntax.hpp"
#include "test_support.hpp"

namespace {

TEST(SourceSyntaxTest, NamesInAnyCase) {
  EXPECT_EQ(Syntax::classic, syntax_named("classic"));
  EXPECT_EQ(Syntax::as09, syntax_named("as09"));
  EXPECT_EQ(Syntax::as09, syntax_named("AS09"));
  EXPECT_FALSE(syntax_named("as9"));
  EXPECT_FALSE(syntax_named(""));
  EXPECT_FALSE(syntax_named("as09x"));
}

}  // namespace
