// bench/symbol_bench.cpp: times the symbol table, the evaluator and the work file on N labels.
// Prints N, the total time and the time per label for each case; a flat last column means linear growth.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "driver/run_object.hpp"
#include "front/line_reader.hpp"
#include "run_state.hpp"
#include "symbols/evaluator.hpp"
#include "symbols/forward_refs.hpp"
#include "symbols/symbol_table.hpp"
#include "work_file.hpp"

namespace {

constexpr int SMALLEST_N = 12500;
constexpr int LARGEST_N = 200000;
constexpr unsigned SHUFFLE_SEED = 6809;  // fixed, so every run times the same order

// Generated labels such as a tool would write: fixed width, so byte-wise order is numeric order.
std::vector<std::string> sorted_labels(int count) {
  std::vector<std::string> labels;
  labels.reserve(static_cast<std::size_t>(count));
  char text[32];
  for (int i = 0; i < count; ++i) {
    std::snprintf(text, sizeof text, "L%07d", i);
    labels.emplace_back(text);
  }
  return labels;
}

std::vector<std::string> shuffled_labels(int count) {
  std::vector<std::string> labels = sorted_labels(count);
  std::shuffle(labels.begin(), labels.end(), std::mt19937(SHUFFLE_SEED));
  return labels;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count();
}

// Returns the seconds taken to define every label in pass 1 and look each one up in pass 2.
double define_and_look_up(const std::vector<std::string>& labels) {
  const auto run = std::make_unique<Run>();
  const auto start = std::chrono::steady_clock::now();
  run->pass = 1;
  for (std::size_t i = 0; i < labels.size(); ++i) install(*run, labels[i], static_cast<int32_t>(i));
  run->pass = 2;
  for (const std::string& label : labels) resolve_symbol(*run, label);
  return seconds_since(start);
}

// Evaluates one label as the operand of line line.
void evaluate_on_line(Run& run, const std::string& label, int32_t line) {
  run.position.line_number = line;
  std::snprintf(run.fields.operand, sizeof run.fields.operand, "%s", label.c_str());
  const char* at = run.fields.operand;
  eval(run, at);
}

// Returns the seconds taken by two passes in which every line names the label the next line
// defines: pass 1 writes one forward reference per line, pass 2 replays them all.
double forward_references(const std::vector<std::string>& labels) {
  const auto run = std::make_unique<Run>();
  const auto start = std::chrono::steady_clock::now();
  open_forward_refs(*run);
  run->position.file_number = 1;
  for (int pass = 1; pass <= 2; ++pass) {
    run->pass = pass;
    if (pass == 2) rewind_forward_refs(*run);
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const auto line = static_cast<int32_t>(i + 1);
      evaluate_on_line(*run, labels[i], line);
      install(*run, labels[i], line);
    }
  }
  const double seconds = seconds_since(start);
  close_forward_refs(*run);
  std::remove(WORK_FILE_NAME);
  return seconds;
}

void run_case(const char* title, std::vector<std::string> (*make_labels)(int),
              double (*measure)(const std::vector<std::string>&)) {
  std::printf("%s\n%10s %12s %14s\n", title, "N", "seconds", "ns per label");
  for (int count = SMALLEST_N; count <= LARGEST_N; count *= 2) {
    const double seconds = measure(make_labels(count));
    std::printf("%10d %12.4f %14.1f\n", count, seconds, seconds * 1e9 / count);
  }
}

}  // namespace

int main() {
  // The work file is made in the current directory: use a scratch one.
  char scratch[] = "/tmp/symbol-bench-XXXXXX";
  if (::mkdtemp(scratch) == nullptr || ::chdir(scratch) != 0) {
    std::perror("scratch directory");
    return 1;
  }
  run_case("labels in sorted order", sorted_labels, define_and_look_up);
  run_case("labels in shuffled order", shuffled_labels, define_and_look_up);
  run_case("every line a forward reference", sorted_labels, forward_references);
  ::rmdir(scratch);
  return 0;
}
