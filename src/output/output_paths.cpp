// output/output_paths.cpp: the check that an output path names none of the run's inputs.
// Paths are compared by file identity, links followed, so every spelling of a file is caught.
#include "output/output_paths.hpp"

#include <optional>
#include <vector>

#include "diagnostics.hpp"
#include "file_search.hpp"
#include "platform/file_identity.hpp"
#include "run_state.hpp"
#include "work_file.hpp"

void refuse_input_as_output(OutputRun& run, const std::string& path) {
  const std::optional<FileIdentity> output = identity_of(path_in_run(run, path));
  if (!output) return;
  // The ROM, the patch files and every file pass 1 included.
  for (const std::vector<std::string>* inputs : {&run.command.files, &run.included_paths})
    for (const std::string& input : *inputs)
      if (identity_of(path_in_run(run, input)) == output)
        fatal("Output file \"%s\" is the input file \"%s\"", path.c_str(), input.c_str());
  if (identity_of_open(run.work_file_descriptor) == output)
    fatal("Output file \"%s\" is the work file \"%s\"", path.c_str(), WORK_FILE_NAME);
}
