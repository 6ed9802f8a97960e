// directives/alignment.cpp: the distance to the next multiple of n, an aligned position staying
// where it is. Computed on unsigned values, so a negative position wraps instead of overflowing.
#include "directives/alignment.hpp"

#include "diagnostics.hpp"
#include "symbols/evaluator.hpp"

std::optional<uint32_t> read_alignment_padding(DirectivesRun& run, const char*& at,
                                               int32_t position) {
  constexpr int32_t DEFAULT_ALIGNMENT = 2;
  const int32_t n = *at == '\0' || *at == ';' ? DEFAULT_ALIGNMENT : eval(run, at).value;
  if (n < 1) {
    error(run, "Alignment must be at least 1, not %d", n);
    return std::nullopt;
  }
  const auto step = static_cast<uint32_t>(n);
  return (step - static_cast<uint32_t>(position) % step) % step;
}
