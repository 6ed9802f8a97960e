// e2e/difference.cpp: a small line diff (longest common subsequence) for the test fixtures,
// shown as a unified diff with three lines of context; binary files get the first offset.
#include "difference.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Number of unchanged lines shown before the first change and after the last change of each hunk.
constexpr std::size_t CONTEXT = 3;
// Caps the (n+1)*(m+1) table that edit_script fills with uint32_t cells, about 16 MB at this size;
// describe_difference falls back to the first differing byte offset beyond it.
constexpr std::size_t MAX_CELLS = 4000000;  // beyond this, only the first differing line is shown

// NUL and control bytes other than newline, tab, carriage return and form feed mark content as
// binary; bytes at 0x80 and above still count as text here.
bool is_text(const std::string& content) {
  return std::none_of(content.begin(), content.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == 0 ||
           (byte < 0x20 && byte != '\n' && byte != '\t' && byte != '\r' && byte != '\f');
  });
}

std::vector<std::string> split_lines(const std::string& content) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    const std::size_t end = content.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(content.substr(start) + "\n\\ No newline at end of file");
      break;
    }
    lines.push_back(content.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Advances to the first unequal byte; when both sides have a byte there, both values are reported,
// otherwise one side ended at that offset and is a prefix of the other.
std::string binary_difference(const std::string& expected, const std::string& actual) {
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  char text[160];
  if (at < expected.size() && at < actual.size())
    std::snprintf(text, sizeof text,
                  "first difference at offset %zu (0x%zX): expected 0x%02X, got 0x%02X; ", at, at,
                  static_cast<unsigned char>(expected[at]), static_cast<unsigned char>(actual[at]));
  else
    std::snprintf(text, sizeof text, "one is a prefix of the other, up to offset %zu; ", at);
  return std::string(text) + "sizes: expected " + std::to_string(expected.size()) + ", got " +
         std::to_string(actual.size()) + "\n";
}

// One step of the edit script: ' ' both, '-' expected only, '+' actual only.
struct Step {
  char kind;
  std::size_t line;  // index into the side the step comes from (expected for ' ')
};

// common[i][j] holds the length of the longest common subsequence of a[i..] and b[j..], filled
// from the end so row n and column m stay 0. For "a b c" against "A b C", common[1][0] and
// common[0][1] are both 1, so '-a' is taken before '+A'.
std::vector<Step> edit_script(const std::vector<std::string>& a,
                              const std::vector<std::string>& b) {
  const std::size_t n = a.size(), m = b.size();
  std::vector<std::vector<uint32_t>> common(n + 1, std::vector<uint32_t>(m + 1, 0));
  for (std::size_t i = n; i-- > 0;)
    for (std::size_t j = m; j-- > 0;)
      common[i][j] =
          a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
  std::vector<Step> steps;
  std::size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && a[i] == b[j]) {
      steps.push_back({' ', i});
      ++i;
      ++j;
    } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
      steps.push_back({'-', i++});  // removed lines come before added ones, as diff -u shows
    } else {
      steps.push_back({'+', j++});
    }
  }
  return steps;
}

// Groups the non-' ' steps into hunks and writes each one with its header; steps with indexes
// within 2*CONTEXT+1 of each other share a hunk. For 1..14 against 6→six plus an added fifteen,
// the changes fall at steps 5, 6 and 15; 15-6=9 exceeds 7, so two hunks result: steps 2..9 and
// steps 12..15.
std::string unified_diff(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  const std::vector<Step> steps = edit_script(a, b);
  std::vector<std::size_t> changes;
  for (std::size_t s = 0; s < steps.size(); ++s)
    if (steps[s].kind != ' ') changes.push_back(s);
  std::string out;
  for (std::size_t c = 0; c < changes.size();) {
    // Changes closer than twice the context share one hunk.
    std::size_t last = c;
    while (last + 1 < changes.size() && changes[last + 1] - changes[last] <= 2 * CONTEXT + 1)
      ++last;
    const std::size_t begin = changes[c] >= CONTEXT ? changes[c] - CONTEXT : 0;
    const std::size_t end = std::min(steps.size(), changes[last] + CONTEXT + 1);
    std::size_t a_start = 0, b_start = 0, a_count = 0, b_count = 0;
    // Lines of each side used up before the hunk: '+' steps do not advance a and '-' steps do not
    // advance b. In the second hunk of the example above, 12 steps include one '+', so a starts at
    // 11, shown 1-based as 12.
    for (std::size_t s = 0; s < begin; ++s) {
      if (steps[s].kind != '+') ++a_start;
      if (steps[s].kind != '-') ++b_start;
    }
    std::string body;
    for (std::size_t s = begin; s < end; ++s) {
      const Step& step = steps[s];
      if (step.kind != '+') ++a_count;
      if (step.kind != '-') ++b_count;
      // Only '+' steps index b; ' ' steps index a, whose line is equal to b's.
      body += step.kind + (step.kind == '+' ? b[step.line] : a[step.line]) + "\n";
    }
    out += "@@ -" + std::to_string(a_start + 1) + "," + std::to_string(a_count) + " +" +
           std::to_string(b_start + 1) + "," + std::to_string(b_count) + " @@\n" + body;
    c = last + 1;
  }
  return out;
}

}  // namespace

// Returns "" only for identical content; the header is used only on the text path.
std::string describe_difference(const std::string& name, const std::string& expected,
                                const std::string& actual) {
  if (expected == actual) return "";
  const std::string header = "--- expected/" + name + "\n+++ actual/" + name + "\n";
  if (!is_text(expected) || !is_text(actual))
    return "binary file " + name + " differs: " + binary_difference(expected, actual);
  const std::vector<std::string> a = split_lines(expected), b = split_lines(actual);
  // Text too long for the table is reported like binary content, but labelled "text file".
  if ((a.size() + 1) * (b.size() + 1) > MAX_CELLS)
    return "text file " + name + " differs: " + binary_difference(expected, actual);
  return header + unified_diff(a, b);
}
