// confined_path.hpp: the one place a path named inside a patch source is turned into the
// path that is opened; fuzzing switches confine_paths on so no input reaches outside its dir.
#pragma once

#include <string>

#include "run_state.hpp"

// The path to use for a path the source text names. With run.confine_paths off it is the path
// itself; on, it is a plain name in the current directory: every '/' becomes '_', and a
// name that would still be special ("", ".", "..") gets a leading '_'.
std::string confined_path(const RunState& run, const std::string& path);
