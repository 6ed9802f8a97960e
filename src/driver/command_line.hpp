// driver/command_line.hpp: the program name, the options and the file arguments.
// Options switch the flags of g_options (options.hpp); the first argument not starting with
// '-' ends them.
#pragma once

#include "driver/run_object.hpp"

#include <string>
#include <vector>

// Returns the part of argv0 after its last '/', else its last '\\', else its last ':'.
std::string program_name(const std::string& argv0);

// Writes the usage line to standard error (the run then ends with status 1).
void usage(Run& run);

// Writes the help text to standard error (the run then ends with status 0).
void help(Run& run);

// Writes "cartpatch " and the version number to standard output (the run then ends with
// status 0).
void version();

// Reads the options of args (args[0] is the program name) into the flags. Returns true when
// the run goes on, with the ROM path and the patch files in files; false when the help or
// version text was shown: that ends the run at once, whatever arguments follow. Options are
// read from left to right, so a bad option before --help or --version ends the run through
// fatal() first; after the ROM path, "--version" is a patch file like any other name.
bool parse_options(Run& run, const std::vector<std::string>& args, std::vector<std::string>& files);
