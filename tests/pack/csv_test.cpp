// The CSV reader and writer: rows, values and the line each row starts on,
// and the text written back reads as the same values.

#include <gtest/gtest.h>

#include "outside/pack/csv.h"

namespace zel {
namespace {

using Rows = std::vector<std::vector<std::string>>;

struct ReadCase {
  const char* what;
  std::string text;
  Rows rows;
  std::vector<long> lines;
  std::string error;  // a part of the error; empty when there is none
  long error_line = 0;
};

TEST(Csv, ReadsRowsWithTheirLines) {
  // Literals are split after a hex escape because a, b and c are hex digits and would join it. The
  // NUL case passes its length, 6, since a bare literal would stop at the NUL.
  const std::vector<ReadCase> cases = {
      {"crlf", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, {1, 2}, "", 0},
      {"lone cr", "a\rb", {{"a"}, {"b"}}, {1, 2}, "", 0},
      {"empty values", ",,\n", {{"", "", ""}}, {1}, "", 0},
      {"empty lines are no rows", "\n\na\n\nb", {{"a"}, {"b"}}, {3, 5}, "", 0},
      {"a line end inside quotes", "\"x\r\ny\",z\nnext", {{"x\r\ny", "z"}, {"next"}}, {1, 3}, "", 0},
      {"a lone empty value in quotes", "\"\"\n", {{""}}, {1}, "", 0},
      {"blanks are kept", " a , b \n", {{" a ", " b "}}, {1}, "", 0},
      {"the end marker", "a\n\x1a" "b,c\n", {{"a"}}, {1}, "", 0},
      {"a byte-order mark only at the start", "\xEF\xBB\xBF" "a\n\xEF\xBB\xBF" "b\n", {{"a"}, {"\xEF\xBB\xBF" "b"}}, {1, 2}, "", 0},
      {"text after a closing quote", "ok\n\"a\"b\n", {{"ok"}}, {1}, "text after the closing quote of value 1", 2},
      {"a quote left open across lines", "a\n\"b\nc\n", {{"a"}}, {1}, "a quote opened on line 2 is never closed", 2},
      {"a NUL byte", std::string("a\nb\0c\n", 6), {{"a"}}, {1}, "a NUL byte", 2},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    const CsvText t = read_csv(c.text);
    Rows rows;
    std::vector<long> lines;
    for (const CsvRow& r : t.rows) {
      rows.push_back(r.values);
      lines.push_back(r.line);
    }
    // Checked for failing texts too: the rows read ahead of the error must still be there.
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(lines, c.lines);
    if (c.error.empty()) {
      EXPECT_EQ(t.error, "");
    } else {
      EXPECT_NE(t.error.find(c.error), std::string::npos) << t.error;
      EXPECT_EQ(t.error_line, c.error_line);
    }
  }
}

TEST(Csv, WritesWhatReadsBackTheSame) {
  // The row of one empty value has to be written as "", since a bare empty line reads back as no
  // row.
  const Rows rows = {{"plain", "with,comma", "with \"quote\"", "two\r\nlines"}, {""}, {" edge ", "", "\x1a"}};
  std::string text;
  for (const auto& r : rows) text += csv_row(r);
  // Cuts out the first row: its own inner line end is followed by l, so the first line end
  // followed by two quotes is the one before the second row.
  EXPECT_EQ(text.substr(0, text.find("\r\n\"\"")),
            "plain,\"with,comma\",\"with \"\"quote\"\"\",\"two\r\nlines\"");
  const CsvText back = read_csv(text);
  ASSERT_EQ(back.error, "");
  Rows got;
  for (const CsvRow& r : back.rows) got.push_back(r.values);
  EXPECT_EQ(got, rows);
}

}  // namespace
}  // namespace zel
