// platform/program_arguments_posix.cpp: POSIX passes the arguments as the bytes typed.
#include "platform/program_arguments.hpp"

std::vector<std::string> program_arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}
