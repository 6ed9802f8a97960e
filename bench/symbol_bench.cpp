// bench/symbol_bench.cpp: times defining and looking up N labels that arrive in sorted order.
// Prints N, the total time and the time per label; a flat last column means linear growth.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "state.hpp"
#include "symbols/symbol_table.hpp"

namespace {

constexpr int SMALLEST_N = 12500;
constexpr int LARGEST_N = 200000;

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

// Returns the seconds taken to define every label in pass 1 and look each one up in pass 2.
double define_and_look_up(const std::vector<std::string>& labels) {
  reset_state();
  const auto start = std::chrono::steady_clock::now();
  Pass = 1;
  for (std::size_t i = 0; i < labels.size(); ++i) install(labels[i], static_cast<int32_t>(i));
  Pass = 2;
  for (const std::string& label : labels) lookup(label);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count();
}

}  // namespace

int main() {
  std::printf("%10s %12s %14s\n", "N", "seconds", "ns per label");
  for (int count = SMALLEST_N; count <= LARGEST_N; count *= 2) {
    const double seconds = define_and_look_up(sorted_labels(count));
    std::printf("%10d %12.4f %14.1f\n", count, seconds, seconds * 1e9 / count);
  }
  return 0;
}
