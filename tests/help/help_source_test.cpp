/*
 * Checks how the text source of a help file becomes pages, how a page becomes a record and how the
 * viewer's settings are derived from the pages. The parser returns pages with key, title and
 * lines, or throws HelpSourceError naming the place and the reason. The settings test passes
 * parsed pages through help_settings and the fixture's apply_help_settings, so the written lines
 * and their reader have to agree. Records and layout share one geometry: 20 rows of 80 characters,
 * 1600 in all.
 */
#include <gtest/gtest.h>

#include "help_fixture.h"
#include "outside/help_source.h"

namespace zel {
namespace {

TEST(HelpSource, ReadsTopicsPagesAndLines) {
  const std::string source =
      "# the help of a test\n"
      "\n"
      "@topic 0.00.1 TABLE OF CONTENTS\n"
      "\n"
      "  indented line   \r\n"
      "\n"
      "a box: \u2500\u2502 and {F4}\n"
      "\n"
      "\n"
      "@more\n"
      "second page\n"
      "@topic A SELECTION MENU\n";
  auto pages = parse_help_source(source, "h.txt");
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].key, "0.00.1");
  EXPECT_EQ(pages[0].title, "TABLE OF CONTENTS");
  // The box characters U+2500 and U+2502 become the single bytes C4 and B3 of code page 437. The
  // braces stay in the text, while the blanks and the carriage return that ended the first line
  // are gone.
  const std::vector<std::string> lines = {"  indented line", "", "a box: \xC4\xB3 and {F4}"};
  EXPECT_EQ(pages[0].lines, lines);  // blank lines at the start and end of a page dropped
  EXPECT_EQ(pages[1].key, "0.00.1");  // a further page of the same topic
  EXPECT_EQ(pages[1].title, "TABLE OF CONTENTS");
  EXPECT_EQ(pages[1].lines, std::vector<std::string>{"second page"});
  EXPECT_EQ(pages[2].key, "A");
  EXPECT_TRUE(pages[2].lines.empty());
}

TEST(HelpSource, RefusesWhatTheViewerCannotShow) {
  const std::string long_line(77, 'x');
  std::string many_lines;
  for (int i = 0; i < 19; ++i) many_lines += "line\n";
  struct Case { std::string text; const char* where; const char* what; };
  const Case cases[] = {
      {"text first\n@topic 1.00 X\n", "h.txt:1:", "before the first @topic"},
      {"@topic 1.0a X\n", "h.txt:1:", "not digits and points"},
      {"@topic .1 X\n", "h.txt:1:", "not digits and points"},
      {"@topic 1.00.00.1 X\n", "h.txt:1:", "not digits and points"},
      {"@topic 2.00 X\n@topic 1.00 Y\n", "h.txt:2:", "does not come after 2.00"},
      {"@topic 1.00 X\n@topic 1.00 Y\n", "h.txt:2:", "does not come after 1.00"},
      {"@topic 1.00 X\n" + long_line + "\n", "h.txt:2:", "longer than 76"},
      {"@topic 1.00 X\n" + many_lines, "h.txt:20:", "more than 18 lines"},
      {"@topic 1.00 X\nan {open brace\n", "h.txt:2:", "not closed"},
      {"@topic 1.00 X\nempty {}\n", "h.txt:2:", "empty highlighted"},
      {"@topic 1.00 X\nstray }\n", "h.txt:2:", "without an opening"},
      {"@topic 1.00 X\n{a {b}}\n", "h.txt:2:", "inside a highlighted"},
      {"@topic 1.00 X\na\ttab\n", "h.txt:2:", "control character"},
      {"@topic 1.00 X\n\xff\n", "h.txt:2:", "not UTF-8"},
      {"@topic 1.00 X\n\u4e00\n", "h.txt:2:", "no 8-bit form"},
      {"@topic 1.00 X\n@page\n", "h.txt:2:", "unknown directive @page"},
      {"@more\n", "h.txt:1:", "@more before"},
      {"# nothing\n", "h.txt:1:", "no @topic"},
  };
  for (const Case& c : cases) {
    try {
      parse_help_source(c.text, "h.txt");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const HelpSourceError& e) {
      const std::string msg = e.what();
      // Found at position 0 means that the message starts with the file name and line number.
      EXPECT_EQ(msg.rfind(c.where, 0), 0u) << msg;
      EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
    }
  }
}

TEST(HelpSource, RecordsHoldTheHeadingABlankRowAndTheText) {
  HelpPage page;
  page.key = "2.02.1";
  page.title = "THE ENTRY MENU";
  page.lines = {"FIRST", std::string(76, 'x')};
  const std::string rec = help_record(page);
  ASSERT_EQ(rec.size(), 1600u);
  // Two blanks, the key padded to 10 characters and the 14 of the title make 26, so 54 blanks fill
  // the row.
  EXPECT_EQ(rec.substr(0, 80), "  2.02.1    THE ENTRY MENU" + std::string(54, ' '));
  EXPECT_EQ(rec.substr(80, 80), std::string(80, ' '));
  EXPECT_EQ(rec.substr(160, 80), "  FIRST" + std::string(73, ' '));
  EXPECT_EQ(rec.substr(240, 80), "  " + std::string(76, 'x') + "  ");
  EXPECT_EQ(rec.substr(320), std::string(1600 - 320, ' '));
}

TEST(HelpSource, SettingsDescribeTheRecords) {
  auto pages = parse_help_source("@topic 0.00.1 A\n@topic 7.03 B\n", "h.txt");
  CommonState st;
  st.dimension_arrays();
  apply_help_settings(st, help_settings(pages));
  EXPECT_EQ(st.help_name, "C:ZELHELP.HLP");
  EXPECT_EQ(st.help_reclen, 1600);
  EXPECT_EQ(st.help_last_key, "7.03");
  EXPECT_EQ(st.help_available, 21);
  EXPECT_EQ(st.help_layout_no, 2);
  // The selection line lies on the key of the heading and is as wide.
  EXPECT_EQ(st.help_layout(1, 2), 1);
  EXPECT_EQ(st.help_layout(3, 2), help_file::kKeyWidth);
  EXPECT_EQ(st.help_layout(5, 2), help_file::kKeyStart);
  // Each other line is one page row of the screen, in record order.
  for (int j = 1; j <= 21; ++j) {
    if (j == 2) continue;
    const int row = j == 1 ? 1 : j - 1;
    EXPECT_EQ(st.help_layout(1, j), row) << j;
    EXPECT_EQ(st.help_layout(2, j), 1) << j;
    EXPECT_EQ(st.help_layout(3, j), 80) << j;
    EXPECT_EQ(st.help_layout(5, j), (row - 1) * 80 + 1) << j;
  }
}

}  // namespace
}  // namespace zel
