// run_state.cpp: reset_state(), which puts the run-wide state back to its start, and
// source_name(). Adding a variable to run_state.hpp means adding its reset here.
#include "run_state.hpp"

#include "confined_path.hpp"
#include "file_search.hpp"
#include "options.hpp"
#include "source_syntax.hpp"

#include <cstring>

const char* source_name() {
  if (Source_name != nullptr) return Source_name;
  if (N_files > 0 && Cfn >= 0 && Cfn <= N_files && static_cast<std::size_t>(Cfn) < Argv.size())
    return Argv[static_cast<std::size_t>(Cfn)].c_str();
  return nullptr;
}

void reset_state() {
  ProgName.clear();
  Rom_path.clear();
  Argv.clear();
  Defines.clear();
  Include_dirs.clear();
  Included_paths.clear();
  N_files = 0;
  Cfn = 0;
  Line_num = 0;
  Pass = 1;
  Source_name = nullptr;
  Expanded_from = {};
  Source_syntax = Syntax::classic;

  g_options = Options{};
  Obj_name.clear();
  Bin_name.clear();
  Lst_name.clear();
  Sym_name.clear();
  Crf_name.clear();
  Map_name.clear();

  Objfil = Binfil = Symfil = Crffil = Patchedfil = nullptr;
  Mapfil = Ipsfil = Bpsfil = nullptr;
  Ips_name.clear();
  Bps_name.clear();
  Image_path.clear();
  g_confine_paths = false;

  std::memset(Line, 0, sizeof Line);
}
