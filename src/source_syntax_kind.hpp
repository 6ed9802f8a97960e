// source_syntax_kind.hpp: the two ways a source can be written, classic and as09. A leaf that
// the options and the run's reading position name.
#pragma once

#include <cstdint>

enum class Syntax : uint8_t { classic, as09 };
