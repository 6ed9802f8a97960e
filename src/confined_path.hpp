// confined_path.hpp: the one place a path named inside a patch source is turned into the
// path that is opened; fuzzing switches g_confine_paths on so no input reaches outside its dir.
#pragma once

#include <string>

// The path to use for a path the source text names. With g_confine_paths off it is the path
// itself; on, it is a plain name in the current directory: every '/' becomes '_', and a
// name that would still be special ("", ".", "..") gets a leading '_'.
std::string confined_path(const std::string& path);
