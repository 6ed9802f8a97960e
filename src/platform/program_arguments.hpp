// platform/program_arguments.hpp: the command line as the program sees it, in UTF-8 on every
// system, so that any file name the system allows reaches the run intact.
#pragma once

#include <string>
#include <vector>

// The arguments, the program's name first. On Windows they are read from the UTF-16 command
// line, whatever the code page, and the name loses the ".exe" every program file has there,
// so that messages begin with the same name on every system.
std::vector<std::string> program_arguments(int argc, char** argv);
