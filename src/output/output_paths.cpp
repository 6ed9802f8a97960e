// output/output_paths.cpp: the check that an output path names none of the run's inputs.
// Paths are compared by device and inode, links followed, so every spelling of a file is caught.
#include "output/output_paths.hpp"

#include <sys/stat.h>

#include <vector>

#include "diagnostics.hpp"
#include "file_search.hpp"
#include "run_state.hpp"
#include "work_file.hpp"

void refuse_input_as_output(const std::string& path) {
  struct stat output {};
  if (::stat(path.c_str(), &output) != 0) return;
  // The ROM, the patch files and every file pass 1 included.
  for (const std::vector<std::string>* inputs : {&Argv, &Included_paths}) {
    for (const std::string& input : *inputs) {
      struct stat named {};
      if (::stat(input.c_str(), &named) == 0 && named.st_dev == output.st_dev &&
          named.st_ino == output.st_ino)
        fatal("Output file \"%s\" is the input file \"%s\"", path.c_str(), input.c_str());
    }
  }
  struct stat work {};
  if (g_work_file_descriptor >= 0 && ::fstat(g_work_file_descriptor, &work) == 0 &&
      work.st_dev == output.st_dev && work.st_ino == output.st_ino)
    fatal("Output file \"%s\" is the work file \"%s\"", path.c_str(), WORK_FILE_NAME);
}
