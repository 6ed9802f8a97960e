// front/macro_text.cpp: splitting a call's arguments and filling a body line. Both scan quoted
// strings the same way: a backslash takes the byte behind it along, so \" does not end one.
#include "front/macro_text.hpp"

#include <cstdio>

#include "scanning.hpp"
#include "symbols/name_chars.hpp"

namespace {

constexpr int LOCAL_DIGITS = 4;  // as09 numbers expansions in four decimal digits: lp0003

// Returns the end of the quoted string that starts at p (behind its closing quote, or at the
// end of the text when it is not closed).
const char* skip_quoted(const char* p) {
  const char* const close = closing_quote(p);
  return *close == '\0' ? close : close + 1;
}

// Appends what name stands for to out when it is a parameter or a local name; false when it
// is neither.
bool replacement_of(std::string_view name, const MacroArguments& call, std::string& out) {
  const std::vector<std::string>& params = *call.params;
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (params[i] != name) continue;
    if (i < call.values.size()) out += call.values[i];
    return true;
  }
  for (const std::string& local : call.locals) {
    if (local != name) continue;
    append_numbered(out, name, call.number);
    return true;
  }
  return false;
}

// Writes the meaning of the backslash pair at p ('\\' and what follows it) into out.
void put_escape(const char* p, const MacroArguments& call, std::string& out) {
  const char what = p[1];
  if (what >= '1' && what <= '9') {
    const auto index = static_cast<std::size_t>(what - '1');
    if (index < call.values.size()) out += call.values[index];
  } else if (what == '0') {
    out += std::to_string(call.values.size());
  } else if (what == '?') {
    append_numbered(out, {}, call.number);
  } else {
    out.append(p, 2);
  }
}

}  // namespace

void append_numbered(std::string& out, std::string_view name, int32_t number) {
  char digits[16];
  const int length = std::snprintf(digits, sizeof digits, "%0*d", LOCAL_DIGITS, number);
  out.append(name);
  out.append(digits, static_cast<std::size_t>(length));
}

std::vector<std::string> split_arguments(const char*& at, bool blanks_inside) {
  std::vector<std::string> values;
  const char* p = at;
  const auto is_blank = [](char c) { return c == ' ' || c == '\t'; };
  const auto ends_list = [blanks_inside, is_blank](char c) {
    return c == '\0' || c == ';' || (!blanks_inside && is_blank(c));
  };
  const auto skip_blanks = [blanks_inside, is_blank](const char* q) {
    while (blanks_inside && is_blank(*q)) ++q;
    return q;
  };
  p = skip_blanks(p);
  while (!ends_list(*p)) {
    const char* const start = p;
    int depth = 0;  // brackets open in this argument
    while (!ends_list(*p) && (depth > 0 || *p != ',')) {
      if (starts_quoted_string(p)) {
        p = skip_quoted(p);
        continue;
      }
      // An apostrophe that begins a term is the character constant 'c, whatever c is ("',").
      if (*p == '\'' && p[1] != '\0' &&
          (p == start || !is_name_char(static_cast<unsigned char>(p[-1])))) {
        p += 2;
        continue;
      }
      if (*p == '(' || *p == '[') ++depth;
      if ((*p == ')' || *p == ']') && depth > 0) --depth;
      ++p;
    }
    const char* stop = p;
    while (blanks_inside && stop > start && is_blank(stop[-1])) --stop;
    values.emplace_back(start, stop);
    if (*p == ',') p = skip_blanks(p + 1);
  }
  at = p;
  return values;
}

bool substitute_line(const std::string& body_line, const MacroArguments& call, std::size_t max,
                     std::string& out) {
  out.clear();
  const char* p = body_line.data();
  const char* const end = p + body_line.size();
  char quote = '\0';  // the quote of the string being copied, else NUL
  while (p < end && out.size() <= max) {
    const char c = *p;
    if (c == '\\' && p + 1 < end) {
      put_escape(p, call, out);
      p += 2;
    } else if (quote != '\0') {
      if (c == quote) quote = '\0';
      out += c;
      ++p;
    } else if ((c == '"' || c == '\'') && starts_quoted_string(p)) {
      quote = c;
      out += c;
      ++p;
    } else if (c == '\'') {
      // A character constant: the byte behind the apostrophe is never a name.
      out.append(p, p + 2 <= end ? 2 : 1);
      p += p + 2 <= end ? 2 : 1;
    } else if (is_name_char(static_cast<unsigned char>(c))) {
      const char* const start = p;
      while (p < end && is_name_char(static_cast<unsigned char>(*p))) ++p;
      const std::string_view name(start, static_cast<std::size_t>(p - start));
      if (!is_name_start(static_cast<unsigned char>(c)) || !replacement_of(name, call, out))
        out.append(name);
    } else {
      out += c;
      ++p;
    }
  }
  return out.size() <= max;
}
