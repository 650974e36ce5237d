#pragma once
// Comma-separated values as RFC 4180 lays them out: values separated by
// commas, rows ended by CR LF (LF alone, or CR alone, is taken too), a
// value in double quotes may hold commas, line ends and doubled quotes.
// The reader takes a whole file's bytes and either gives every row or
// says on which line the text stops being CSV.

#include <string>
#include <string_view>
#include <vector>

namespace zel {

struct CsvRow {
  long line = 0;  // the line the row begins on, from 1
  std::vector<std::string> values;
};

struct CsvText {
  std::vector<CsvRow> rows;
  std::string error;    // empty when the whole text was read
  long error_line = 0;  // the line of the error
};

// Reads the text: a UTF-8 byte-order mark at the start is skipped, an
// empty line is no row, an end marker (character 26) ends the text. A
// quote left open, a quote inside an unquoted value, text after a
// closing quote and a NUL byte (a binary file) are errors; the rows read
// before the error are kept.
CsvText read_csv(std::string_view text);

// One value as CSV: in quotes (inner quotes doubled) when it holds a
// comma, a quote, a line end, the end marker or blanks at either end.
std::string csv_value(std::string_view value);
// A row of values joined by commas and ended by CR LF; read back it gives
// the same values.
std::string csv_row(const std::vector<std::string>& values);
// The same, appended to `out`, for writers of many values.
void append_csv_value(std::string& out, std::string_view value);

}  // namespace zel
