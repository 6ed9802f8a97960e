// platform/program_arguments_windows.cpp: CommandLineToArgvW splits the UTF-16 command line
// as the C library would; each argument is then converted to UTF-8.
#include "platform/program_arguments.hpp"

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <algorithm>

#include "platform/wide_names_windows.hpp"

namespace {

constexpr char PROGRAM_SUFFIX[] = ".exe";
constexpr std::size_t PROGRAM_SUFFIX_LENGTH = sizeof PROGRAM_SUFFIX - 1;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// name without a final ".exe" in any letter case.
std::string without_program_suffix(const std::string& name) {
  if (name.size() <= PROGRAM_SUFFIX_LENGTH) return name;
  const std::size_t start = name.size() - PROGRAM_SUFFIX_LENGTH;
  if (!std::equal(name.begin() + static_cast<std::ptrdiff_t>(start), name.end(), PROGRAM_SUFFIX,
                  [](char a, char b) { return lower(a) == b; }))
    return name;
  return name.substr(0, start);
}

}  // namespace

std::vector<std::string> program_arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  if (wide == nullptr) {
    arguments.assign(argv, argv + argc);  // the C library's split, in the code page
  } else {
    for (int i = 0; i < count; ++i) arguments.push_back(narrowed(wide[i]));
    LocalFree(wide);
  }
  if (!arguments.empty()) arguments[0] = without_program_suffix(arguments[0]);
  return arguments;
}
