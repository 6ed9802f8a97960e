// driver/run.cpp: the two passes over the patch files and everything around them.
// An exit status that counts errors stays below 256 (the run stops at ERROR_LIMIT errors).
#include "driver/run.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "diagnostics.hpp"
#include "directives/rom_directives.hpp"
#include "driver/change_outputs.hpp"
#include "driver/command_line.hpp"
#include "driver/disassembly_output.hpp"
#include "driver/output_files.hpp"
#include "driver/rom_loader.hpp"
#include "driver/signals.hpp"
#include "front/line_reader.hpp"
#include "front/source_reader.hpp"
#include "large_blocks.hpp"
#include "m6809/encoder.hpp"
#include "options.hpp"
#include "output/change_map.hpp"
#include "output/emitter.hpp"
#include "output/image.hpp"
#include "output/listing.hpp"
#include "output/output_paths.hpp"
#include "output/placement.hpp"
#include "platform/interruption.hpp"
#include "run_state.hpp"
#include "symbols/forward_refs.hpp"
#include "symbols/symbol_reports.hpp"
#include "symbols/symbol_table.hpp"
#include "work_file.hpp"

namespace {

constexpr int MAX_STATUS = 255;

// The status of a run that found errors. When every one of them was a warning that --strict
// counted, the run says that it wrote nothing because of that option.
int failed_status(Run& run) {
  if (run.options.strict && strict_warning_count(run) == error_count(run))
    stderr_printf(run, "No image written (--strict)\n");
  return std::min(error_count(run), MAX_STATUS);
}

// The names of -d, defined before the first line of each pass.
void define_command_line_names(Run& run) {
  for (const CommandLineDefine& define : run.command.defines)
    define_from_command_line(run, define.name, define.value);
}

// Each part's start of a pass, in the order a pass needs them: the image is the ROM as loaded
// again (pass 2 lays its bytes over it, not over pass 1's provisional bytes), every counter and
// reading state starts over, and pass 2 rewinds the forward references last.
// Each part's start takes the layer of the run it keeps; the table holds them as one type.
template <auto start>
void pass_start(Run& run, int pass) {
  start(run, pass);
}
void (*const PASS_STARTS[])(Run& run, int pass) = {
    pass_start<start_image_pass>,        pass_start<start_emitter_pass>,
    pass_start<start_listing_pass>,      pass_start<start_placement_pass>,
    pass_start<start_encoder_pass>,      pass_start<start_reading>,
    pass_start<start_forward_refs_pass>,
};

// Defines the names of -d and reads every patch file: one pass, which stops early when it
// reports the run's ERROR_LIMIT-th error.
// Runs step, which reports errors; reaching the error limit ends it.
template <typename Step>
void stopping_at_error_limit(Run& run, Step step) {
  try {
    step();
  } catch (const ErrorLimitReached&) {
    // The files being read have been let go; what follows speaks of no file or macro line.
    run.position.expanded_from = {};
    run.position.included_name = nullptr;
    run.position.file_number = run.command.patch_file_count + 1;
    stop_at_error_limit(run);
  }
}

void read_pass(Run& run) {
  stopping_at_error_limit(run, [&] {
    define_command_line_names(run);
    read_patch_files(run);
  });
}

// Writes the reports and, when pass 2 found no error, puts the image and the other products
// in place. Returns the exit status.
int finish_run(Run& run) {
  if (run.options.symbols) write_symbol_file(run);
  if (run.options.xref) write_xref_file(run);
  if (run.options.srecords) write_s9(run);
  report_map_warnings(run);
  if (error_count(run) > 0) {
    write_change_map(run, false);
    close_reports(run);
    return failed_status(run);
  }
  check_disassembly_range(run, image_bytes(run));
  write_image(run);
  write_patch_files(run);
  write_change_map(run, true);
  finish_outputs(run);
  info(run, "Patch created successfully!");
  write_disassembly(run, image_bytes(run));
  return 0;
}

// The command line, the ROM and the work file. Returns false when the run ends here (status
// set): a usage error, --help or --version.
bool begin(Run& run, const std::vector<std::string>& args) {
  map_large_blocks_apart();  // before the run's first large block
  run.command.program_name = program_name(args.empty() ? std::string() : args[0]);
  if (args.size() < 2) {
    usage(run);
    run.status = 1;
    return false;
  }
  std::vector<std::string> files;
  if (!parse_options(run, args, files)) {
    run.status = 0;
    return false;
  }
  // Messages go out in blocks: a debug run writes a great many short lines, and a large
  // patch may warn thousands of times. Every exit, fatal message and signal flushes them.
  buffer_stderr(run, true);

  run.command.rom_path = files[0];
  load_rom(run, run.command.rom_path);
  debug(run, "CRC32 %s: %x", run.command.rom_path.c_str(), run.image.rom_crc32);
  run.command.patch_file_count = static_cast<int32_t>(files.size() - 1);
  if (run.command.patch_file_count == 0) {
    // --disassemble alone: the ROM as loaded, and no file written.
    check_disassembly_range(run, image_bytes(run));
    write_disassembly(run, image_bytes(run));
    run.status = 0;
    return false;
  }
  run.command.files = files;
  trace(run, "Initializing strings\n");
  derive_names(run, run.command.rom_path);

  // Making the work file empties it; the end of the run removes it.
  refuse_input_as_output(run, WORK_FILE_NAME);
  install_signal_cleanup();
  open_forward_refs(run);
  return true;
}

bool pass_one(Run& run) {
  start_pass(run, 1);
  debug(run, "Pass %d", run.pass);
  read_pass(run);
  // The blocks freespace started are placed once every patch file has been read; their labels
  // then move to the addresses pass 2 assembles them at.
  if (error_count(run) == 0)
    stopping_at_error_limit(run, [&] {
      if (place_blocks(run)) move_placed_symbols(run);
    });
  if (error_count(run) != 0) {
    debug(run, "Err count %d", error_count(run));
    run.status = failed_status(run);
    return false;
  }
  debug(run, "Next pass");
  return true;
}

void pass_two(Run& run) {
  debug(run, "re_init()");
  start_pass(run, 2);
  debug(run, "open_output_files()");
  open_output_files(run);
  debug(run, "Pass %d", run.pass);
  read_pass(run);
  run.status = finish_run(run);
}

// Runs step, reporting a fatal error or running out of memory as the run's last message.
template <typename Step>
void report_failure(Run& run, Step step) {
  try {
    step();
  } catch (const FatalError& failure) {
    stderr_printf(run, "%s: %s\n\n", run.command.program_name.c_str(), failure.what());
  } catch (const std::bad_alloc&) {
    stderr_printf(run, "%s: %s\n\n", run.command.program_name.c_str(), "Out of memory");
  } catch (const ErrorLimitReached&) {
    stop_at_error_limit(run);  // an error counted outside the passes, which stop there themselves
  }
}

// Makes run the run in progress, which an interruption or an exit cleans up after, until the
// scope ends; then the one before it again (a run may be stepped inside another's step).
class InProgress {
 public:
  explicit InProgress(Run& run) : previous_(set_run_in_progress(&run)) {}
  ~InProgress() { set_run_in_progress(previous_); }
  InProgress(const InProgress&) = delete;
  InProgress& operator=(const InProgress&) = delete;

 private:
  void* previous_;
};

}  // namespace

void start_pass(Run& run, int pass) {
  run.pass = pass;
  if (pass == 2) trace(run, "Reinitializing\n");
  for (void (*start)(Run&, int) : PASS_STARTS) start(run, pass);
}

bool run_next_step(Run& run, const std::vector<std::string>& args) {
  if (run.ended) return false;
  const InProgress in_progress(run);
  bool more = false;
  run.status = 1;
  report_failure(run, [&] {
    switch (run.steps_done) {
      case 0: more = begin(run, args); break;
      case 1: more = pass_one(run); break;
      default: pass_two(run); break;
    }
  });
  ++run.steps_done;
  if (!more) run.ended = true;
  return more;
}

int end_run(Run& run) {
  const InProgress in_progress(run);
  if (run.status != 0) {
    // The reports help to find what went wrong: they stay when every output was open (after a
    // fatal error too), the change map saying that no image was written.
    report_failure(run, [&] {
      write_change_map_if_empty(run);
      if (every_output_open(run)) close_reports(run);
    });
  }
  buffer_stderr(run, false);
  // After success everything is in place already; otherwise the temporary products go.
  close_output_files(run);
  close_work_file_at_exit(run);
  return run.status;
}

int run_guarded(Run& run, const std::vector<std::string>& args) {
  while (run_next_step(run, args)) {
  }
  return end_run(run);
}

int run_guarded(const std::vector<std::string>& args) {
  const auto run = std::make_unique<Run>();
  return run_guarded(*run, args);
}

void close_run_at_exit() {
  if (void* run = run_in_progress()) close_work_file_at_exit(*static_cast<Run*>(run));
}
