// The CSV reader and writer (declared in csv.h).

#include "outside/pack/csv.h"

namespace zel {

// Reads the text in one pass, with i as the position and line as the line number for messages.
// Each row is added only when complete, so an error drops the row in progress and keeps those
// before it.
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
    // CR LF counts as one line end of length 2; taken singly it would raise the line number twice.
    if (text[at] == '\r') return at + 1 < end && text[at + 1] == '\n' ? 2 : 1;
    return 0;
  };
  // The characters that end a run of plain text inside a value.
  const auto plain_end = [&](std::size_t from, bool quoted) {
    while (from < end) {
      const char c = text[from];
      // Inside quotes a comma and the end marker are ordinary text; quotes, NUL bytes and line
      // ends stop the run in both cases because the callers must handle them.
      if (c == '"' || c == '\0' || c == '\n' || c == '\r' || (!quoted && (c == ',' || c == '\x1a'))) break;
      ++from;
    }
    return from;
  };
  std::size_t width = 0;  // the values of the row before, room for the next
  while (i < end && text[i] != '\x1a') {
    if (const std::size_t n = line_end(i)) {  // an empty line
      i += n;
      ++line;
      continue;
    }
    CsvRow row;
    row.line = line;
    row.values.reserve(width);
    for (;;) {
      std::string value;
      if (i < end && text[i] == '"') {
        // A quoted value may run over many lines, so the line of its opening quote is kept for the
        // message about a missing close.
        const long opened = line;
        ++i;
        for (;;) {
          const std::size_t stop = plain_end(i, true);
          value.append(text.substr(i, stop - i));
          i = stop;
          if (i >= end) return fail(opened, "a quote opened on line " + std::to_string(opened) + " is never closed");
          const char c = text[i];
          if (c == '\0') return fail(line, "a NUL byte: this is not a text file");
          if (c == '"') {
            // Two quotes stand for one: "a""b" is read as a"b. A single quote closes the value.
            if (i + 1 < end && text[i + 1] == '"') {
              value += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          const std::size_t n = line_end(i);  // c is CR or LF
          // The line end goes into the value just as it was written, and line still advances so
          // that later messages stay right.
          value.append(text.substr(i, n));
          i += n;
          ++line;
        }
        // After the closing quote only a comma, a line end, the end marker or the end of the text
        // may follow.
        if (i < end && text[i] != ',' && text[i] != '\x1a' && line_end(i) == 0)
          return fail(line, "text after the closing quote of value " + std::to_string(row.values.size() + 1));
      } else {
        const std::size_t stop = plain_end(i, false);
        if (stop < end && text[stop] == '\0') return fail(line, "a NUL byte: this is not a text file");
        if (stop < end && text[stop] == '"')
          return fail(line, "a quote inside value " + std::to_string(row.values.size() + 1) +
                                ", which does not begin with a quote");
        value.assign(text.substr(i, stop - i));
        i = stop;
      }
      row.values.push_back(std::move(value));
      // A comma promises another value, even at the end of the text: a, gives two values, the
      // second empty.
      if (i < end && text[i] == ',') {
        ++i;
        continue;
      }
      break;
    }
    width = row.values.size();
    out.rows.push_back(std::move(row));
    // The last row may lack a line end; the outer loop then stops at the end of the text or at the
    // marker.
    if (const std::size_t n = line_end(i)) {
      i += n;
      ++line;
    }
  }
  return out;
}

std::string csv_value(std::string_view value) {
  std::string out;
  append_csv_value(out, value);
  return out;
}

void append_csv_value(std::string& out, std::string_view value) {
  // The test for emptiness must come before front() and back(), which are undefined on an empty
  // view.
  const bool quote = value.find_first_of(",\"\r\n\x1a") != std::string_view::npos ||
                     (!value.empty() && (value.front() == ' ' || value.back() == ' '));
  if (!quote) {
    out += value;
    return;
  }
  out += '"';
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string csv_row(const std::vector<std::string>& values) {
  // A lone empty value in quotes, so that the row is not an empty line.
  if (values.size() == 1 && values[0].empty()) return "\"\"\r\n";
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out += ',';
    append_csv_value(out, values[i]);
  }
  return out + "\r\n";
}

}  // namespace zel
