// The CSV reader and writer (declared in csv.h).

#include "outside/pack/csv.h"

namespace zel {

CsvText read_csv(std::string_view text) {
  CsvText out;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const std::size_t end = text.size();
  std::size_t i = 0;
  long line = 1;
  const auto fail = [&](long at, std::string why) {
    out.error = std::move(why);
    out.error_line = at;
    return out;
  };
  // A line end at i: CR LF, LF or CR; returns its length, 0 if none.
  const auto line_end = [&](std::size_t at) -> std::size_t {
    if (at >= end) return 0;
    if (text[at] == '\n') return 1;
    if (text[at] == '\r') return at + 1 < end && text[at + 1] == '\n' ? 2 : 1;
    return 0;
  };
  while (i < end && text[i] != '\x1a') {
    if (const std::size_t n = line_end(i)) {  // an empty line
      i += n;
      ++line;
      continue;
    }
    CsvRow row;
    row.line = line;
    for (;;) {
      std::string value;
      if (i < end && text[i] == '"') {
        const long opened = line;
        ++i;
        for (;;) {
          if (i >= end) return fail(opened, "a quote opened on line " + std::to_string(opened) + " is never closed");
          const char c = text[i];
          if (c == '\0') return fail(line, "a NUL byte: this is not a text file");
          if (c == '"') {
            if (i + 1 < end && text[i + 1] == '"') {
              value += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          if (const std::size_t n = line_end(i)) {
            value.append(text.substr(i, n));
            i += n;
            ++line;
            continue;
          }
          value += c;
          ++i;
        }
        if (i < end && text[i] != ',' && text[i] != '\x1a' && line_end(i) == 0)
          return fail(line, "text after the closing quote of value " + std::to_string(row.values.size() + 1));
      } else {
        while (i < end && text[i] != ',' && text[i] != '\x1a' && line_end(i) == 0) {
          const char c = text[i];
          if (c == '\0') return fail(line, "a NUL byte: this is not a text file");
          if (c == '"')
            return fail(line, "a quote inside value " + std::to_string(row.values.size() + 1) +
                                  ", which does not begin with a quote");
          value += c;
          ++i;
        }
      }
      row.values.push_back(std::move(value));
      if (i < end && text[i] == ',') {
        ++i;
        continue;
      }
      break;
    }
    out.rows.push_back(std::move(row));
    if (const std::size_t n = line_end(i)) {
      i += n;
      ++line;
    }
  }
  return out;
}

std::string csv_value(std::string_view value) {
  const bool quote = value.find_first_of(",\"\r\n\x1a") != std::string_view::npos ||
                     (!value.empty() && (value.front() == ' ' || value.back() == ' '));
  if (!quote) return std::string(value);
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

std::string csv_row(const std::vector<std::string>& values) {
  // A lone empty value in quotes, so that the row is not an empty line.
  if (values.size() == 1 && values[0].empty()) return "\"\"\r\n";
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out += ',';
    out += csv_value(values[i]);
  }
  return out + "\r\n";
}

}  // namespace zel
