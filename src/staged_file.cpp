// staged_file.cpp: temporary outputs beside their targets, renamed into place when kept.
// The temporary names live in fixed arrays so that a signal handler can remove them.
#include "staged_file.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>

#include "diagnostics.hpp"
#include "platform/descriptor_io.hpp"
#include "platform/folders.hpp"
#include "platform/replaceable_files.hpp"
#include "run_state.hpp"

namespace {

constexpr char TEMP_NAME[] = ".cartpatch-XXXXXX";

// Forgets every staged file once none is left to rename or remove. Until then a kept file's
// slot stays, its name emptied, so that a signal handler never sees a slot move.
void forget_done(StagedFiles& staged) {
  for (int i = 0; i < staged.count; ++i)
    if (staged.files[i].temp[0] != '\0') return;
  staged.count = 0;
  for (StagedFile& file : staged.files) {
    file.stream = nullptr;
    file.target.clear();
  }
}

}  // namespace

FILE* stage_open(StagedFiles& staged, const std::string& target, StagedKind kind) {
  if (staged.count == MAX_STAGED) {
    errno = EMFILE;
    return nullptr;
  }
  // A directory at the target could never be replaced: refuse it now, as opening it would.
  if (is_folder(target)) {
    errno = EISDIR;
    return nullptr;
  }
  const std::string dir = folder_part(target);
  if (dir.size() + sizeof TEMP_NAME > TEMPORARY_PATH_MAX) {
    errno = ENAMETOOLONG;
    return nullptr;
  }
  StagedFile& file = staged.files[staged.count];
  std::memcpy(file.temp, dir.data(), dir.size());
  std::memcpy(file.temp + dir.size(), TEMP_NAME, sizeof TEMP_NAME);
  const int descriptor = create_temporary(file.temp);
  if (descriptor < 0) {
    file.temp[0] = '\0';
    return nullptr;
  }
  staged.count = staged.count + 1;  // from here on a signal removes it
  file.kind = kind;
  file.target = target;
  if ((file.stream = binary_write_stream(descriptor)) == nullptr) {
    const int cause = errno;
    close_descriptor(descriptor);
    remove_file(file.temp);
    staged.count = staged.count - 1;
    file.temp[0] = '\0';
    errno = cause;
    return nullptr;
  }
  return file.stream;
}

void close_checked(FILE*& stream, const std::string& name) {
  if (stream == nullptr) return;
  FILE* closing = stream;
  stream = nullptr;
  // A failed write sets the stream's error flag; flushing again gives the system's reason.
  errno = 0;
  bool failed = std::fflush(closing) != 0 || std::ferror(closing) != 0;
  int cause = errno;
  errno = 0;
  if (std::fclose(closing) != 0) {
    failed = true;
    if (cause == 0) cause = errno;
  }
  if (!failed) return;
  fatal("Error writing \"%s\" - %s", name.c_str(), std::strerror(cause != 0 ? cause : EIO));
}

void creation_failed(const char* what, const std::string& path) {
  fatal("%s \"%s\" - %s", what, path.c_str(), std::strerror(errno));
}

void commit_staged(StagedFiles& staged, StagedKind kind) {
  for (int i = 0; i < staged.count; ++i) {
    StagedFile& file = staged.files[i];
    if (file.kind == kind && file.temp[0] != '\0') close_checked(file.stream, file.target);
  }
  for (int i = 0; i < staged.count; ++i) {
    StagedFile& file = staged.files[i];
    if (file.kind != kind || file.temp[0] == '\0') continue;
    if (!replace_file(file.temp, file.target.c_str())) {
      // The temporary cannot take its place: it goes, the target stays as it was, and the
      // failure is reported once, not again by whoever commits the reports after a failure.
      const int cause = errno;
      const std::string temp = file.temp;
      remove_file(file.temp);
      file.temp[0] = '\0';
      fatal("Unable to rename \"%s\" to \"%s\" - %s", temp.c_str(), file.target.c_str(),
            std::strerror(cause));
    }
    file.temp[0] = '\0';
  }
  forget_done(staged);
}

void discard_staged(StagedFiles& staged) {
  for (int i = 0; i < staged.count; ++i) {
    StagedFile& file = staged.files[i];
    if (file.stream != nullptr) std::fclose(file.stream);
    file.stream = nullptr;
    if (file.temp[0] != '\0') remove_file(file.temp);
    file.temp[0] = '\0';
  }
  forget_done(staged);
}

void unlink_staged_from_signal(const StagedFiles& staged) {
  for (int i = 0; i < staged.count; ++i)
    if (staged.files[i].temp[0] != '\0') remove_file(staged.files[i].temp);
}
