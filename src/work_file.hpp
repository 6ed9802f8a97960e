// work_file.hpp: the forward-reference work file's name and, while it is open, its descriptor:
// every output is compared with it, so that no output can be the work file.
#pragma once

constexpr char WORK_FILE_NAME[] = "Fwd_refs";  // in the current directory
