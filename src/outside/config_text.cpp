/*
 * Supplies the shared steps for reading start-up text: cutting it into numbered lines, taking a
 * value out of its quotes or comment, and converting it to the 8-bit character set. trim and
 * raw_value return views into their input, so the owner of the line must outlive the result.
 * Errors leave as exceptions through config_fail.
 */
#include "outside/config_text.h"

#include <cstdio>

#include "platform/codepage.h"

namespace zel {

std::vector<SourceLine> content_lines(std::string_view text) {
  if (auto eof = text.find('\x1a'); eof != std::string_view::npos) text = text.substr(0, eof);
  std::vector<SourceLine> lines;
  int number = 0;
  while (!text.empty()) {
    // Blank and comment lines are counted before they are skipped, so messages give the true line
    // of the file.
    ++number;
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view body = trim(line);
    if (body.empty() || body.front() == '#') continue;
    lines.push_back({number, std::string(line)});
  }
  return lines;
}

void config_fail(std::string_view file, int line, const std::string& what) {
  std::string where(file);
  if (line > 0) where += ":" + std::to_string(line);
  throw ConfigError(where + ": " + what);
}

std::string_view trim(std::string_view s) {
  const char* blanks = " \t";
  std::size_t first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  std::size_t last = s.find_last_not_of(blanks);
  return s.substr(first, last - first + 1);
}

std::string_view raw_value(std::string_view raw, bool trailing_comment, std::string_view file, int line) {
  std::string_view v = trim(raw);
  if (!v.empty() && v.front() == '"') {
    std::size_t close = v.rfind('"');
    if (trailing_comment) {
      // The closing quote is the last one before an optional comment.
      for (std::size_t q = v.size(); q-- > 1;) {
        if (v[q] != '"') continue;
        std::string_view rest = trim(v.substr(q + 1));
        if (rest.empty() || rest.front() == '#') {
          close = q;
          break;
        }
      }
    }
    // Position 0 is the opening quote itself, so no other quote was found.
    if (close == 0) config_fail(file, line, "a quoted text without its closing quote");
    std::string_view rest = trim(v.substr(close + 1));
    if (!rest.empty() && !(trailing_comment && rest.front() == '#'))
      config_fail(file, line, "something follows the closing quote");
    return v.substr(1, close - 1);
  }
  if (trailing_comment) {
    // A # needs a blank before it to start a comment: a#b stays whole, while a #b gives a.
    for (std::size_t i = 1; i < v.size(); ++i)
      if (v[i] == '#' && (v[i - 1] == ' ' || v[i - 1] == '\t')) return trim(v.substr(0, i));
  }
  return v;
}

std::string to_codepage(std::string_view utf8, std::string_view file, int line) {
  auto decoded = utf8_decode(utf8);
  if (!decoded) config_fail(file, line, "the text is not UTF-8");
  std::string out;
  for (char32_t u : *decoded) {
    auto ch = from_unicode(u);
    if (!ch) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(u));
      config_fail(file, line, std::string("the character ") + code + " has no place in the character set");
    }
    out.push_back(static_cast<char>(*ch));
  }
  return out;
}

}  // namespace zel
