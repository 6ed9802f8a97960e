// driver/run.cpp: the two passes over the patch files and everything around them.
// An exit status that counts errors stays below 256 (the run stops at ERROR_LIMIT errors).
#include "driver/run.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "diagnostics.hpp"
#include "directives/rom_directives.hpp"
#include "driver/change_outputs.hpp"
#include "driver/command_line.hpp"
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
#include "run_state.hpp"
#include "symbols/forward_refs.hpp"
#include "symbols/symbol_reports.hpp"
#include "symbols/symbol_table.hpp"
#include "work_file.hpp"

namespace {

constexpr int MAX_STATUS = 255;

// The status of a run that found errors. When every one of them was a warning that --strict
// counted, the run says that it wrote nothing because of that option.
int failed_status() {
  if (g_options.strict && strict_warning_count() == error_count())
    stderr_printf("No image written (--strict)\n");
  return std::min(error_count(), MAX_STATUS);
}

void exit_handler() { close_work_file_at_exit(); }

// Installs the work-file clean-up once per process.
bool install_exit_handler() {
  static bool installed = false;
  if (!installed) installed = std::atexit(exit_handler) == 0;
  return installed;
}

// The names of -d, defined before the first line of each pass.
void define_command_line_names() {
  for (const CommandLineDefine& define : Defines)
    define_from_command_line(define.name, define.value);
}

// Defines the names of -d and reads every patch file: one pass, which stops early when it
// reports the run's ERROR_LIMIT-th error.
void read_pass() {
  try {
    define_command_line_names();
    read_patch_files();
  } catch (const ErrorLimitReached&) {
    // The files being read have been let go; what follows speaks of no file or macro line.
    Expanded_from = {};
    Cfn = N_files + 1;
    stop_at_error_limit();
  }
}

// Writes the reports and, when pass 2 found no error, puts the image and the other products
// in place. Returns the exit status.
int finish_run() {
  if (g_options.symbols) stable();
  if (g_options.xref) cross();
  if (g_options.srecords) write_s9();
  // A pass stopped at the error limit adds nothing more.
  if (error_count() < ERROR_LIMIT) {
    try {
      report_map_warnings();
    } catch (const ErrorLimitReached&) {
      stop_at_error_limit();
    }
  }
  if (error_count() > 0) {
    write_change_map(false);
    close_reports();
    return failed_status();
  }
  write_image();
  write_patch_files();
  write_change_map(true);
  finish_outputs();
  info("Patch created successfully!");
  return 0;
}

}  // namespace

void reset_run() {
  reset_state();
  reset_diagnostics();
  reset_image();
  start_emitter_pass();
  begin_statement_bytes();
  reset_listing();
  reset_naming();
  reset_reading();
  reset_store_log();
  clear_symbols();
  reset_forward_refs();
}

void pre_initialize() {
  reset_error_count();
  reset_image();
  start_emitter_pass();
  Pass = 1;
  assume_direct_page(0);
  g_options.listing = g_options.cycles = g_options.symbols = g_options.xref = g_options.raw_bytes =
      g_options.srecords = 0;
  begin_listing_line();
  start_listing_pass();
  start_run_reading();
}

void re_init() {
  trace("Reinitializing\n");
  start_emitter_pass();
  assume_direct_page(0);
  begin_listing_line();
  start_listing_pass();
  // Pass 2 lays its bytes over the ROM as loaded, not over pass 1's provisional bytes.
  restore_rom_image();
  start_reading();
  fwdreinit();
}

int run(const std::vector<std::string>& args) {
  map_large_blocks_apart();  // before the run's first large block
  ProgName = program_name(args.empty() ? std::string() : args[0]);
  if (args.size() < 2) {
    usage();
    return 1;
  }
  pre_initialize();
  std::vector<std::string> files;
  if (!parse_options(args, files)) return 0;
  // Messages go out in blocks: a debug run writes a great many short lines, and a large
  // patch may warn thousands of times. Every exit, fatal message and signal flushes them.
  buffer_stderr(true);

  Rom_path = files[0];
  load_rom(Rom_path);
  debug("CRC32 %s: %x", Rom_path.c_str(), Rom_crc32);
  N_files = static_cast<int32_t>(files.size() - 1);
  Argv = files;
  trace("Initializing strings\n");
  derive_names(Rom_path);
  reset_naming();

  // Making the work file empties it, and the exit handler removes it.
  refuse_input_as_output(WORK_FILE_NAME);
  install_signal_cleanup();
  fwdinit();
  if (!install_exit_handler()) {
    stderr_printf("cannot set exit function\n");
    return 1;
  }

  clear_symbols();
  debug("Pass %d", Pass);
  read_pass();
  if (error_count() != 0) {
    debug("Err count %d", error_count());
    return failed_status();
  }

  debug("Next pass");
  Pass = 2;
  debug("re_init()");
  re_init();
  debug("open_output_files()");
  open_output_files();
  debug("Pass %d", Pass);
  read_pass();
  return finish_run();
}

namespace {

// Runs step, reporting a fatal error or running out of memory as the run's last message.
template <typename Step>
void report_failure(Step step) {
  try {
    step();
  } catch (const FatalError& failure) {
    stderr_printf("%s: %s\n\n", ProgName.c_str(), failure.what());
  } catch (const std::bad_alloc&) {
    stderr_printf("%s: %s\n\n", ProgName.c_str(), "Out of memory");
  } catch (const ErrorLimitReached&) {
    stop_at_error_limit();  // an error counted outside the passes, which stop there themselves
  }
}

}  // namespace

int run_guarded(const std::vector<std::string>& args) {
  int status = 1;
  report_failure([&] { status = run(args); });
  if (status != 0) {
    // The reports help to find what went wrong: they stay when every output was open (after a
    // fatal error too), the change map saying that no image was written.
    report_failure([] {
      write_change_map_if_empty();
      if (every_output_open()) close_reports();
    });
  }
  buffer_stderr(false);
  // After success everything is in place already; otherwise the temporary products go.
  close_output_files();
  return status;
}
