// front/syntax_line.cpp: the name on a syntax line. The switch itself waits for the end of the
// line, so the line is read wholly in the syntax it began in.
#include "front/syntax_line.hpp"

#include <string>

#include "diagnostics.hpp"
#include "output/listing.hpp"
#include "symbols/name_chars.hpp"

std::optional<Syntax> read_syntax_line(FrontRun& run, const char*& at) {
  show_address(run, false);
  const char* const start = at;
  while (is_name_char(static_cast<unsigned char>(*at))) ++at;
  const std::string name(start, static_cast<std::size_t>(at - start));
  const std::optional<Syntax> named = syntax_named(name);
  if (!named) error(run, "Unknown syntax \"%s\" (classic or as09)", name.c_str());
  return named;
}
