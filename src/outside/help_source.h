#pragma once
// The readable source of the help file and the fixed-record file made from
// it. The source is UTF-8 text:
//
//   # a comment line
//   @topic 2.04 THE QUERY
//   text lines of the page, up to 76 characters, up to 19 of them;
//   {F4} shows "F4" highlighted
//   @more
//   the next page of the same topic (it has the same key)
//
// Topic keys are digits and points, or a capital letter ("0.06.1", "2.01",
// "A"), at most 8 characters, in ascending order through the file. Every
// page becomes one record of the help file: an 80 x 20 block of the screen,
// row 1 the heading (the key from column 3, the title from column 13),
// row 2 blank, rows 3 to 20 the text from column 3.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

namespace help_file {
constexpr int kWidth = 80;        // bytes of one page row
constexpr int kRows = 20;         // rows of a page: the heading and the text
constexpr int kTextRows = kRows - 2;  // row 2 stays blank under the heading
constexpr int kMargin = 2;        // blanks before the text of a row
constexpr int kTextWidth = kWidth - 2 * kMargin;
constexpr int kKeyWidth = 8;      // the selection line: the key in the heading
constexpr int kKeyStart = kMargin + 1;
constexpr int kTitleStart = kKeyStart + kKeyWidth + 2;
constexpr int kTitleWidth = kWidth - kTitleStart + 1;
constexpr int kRecordLength = kWidth * kRows;
constexpr const char* kName = "C:ZELHELP.HLP";  // help_name of the demo home
}  // namespace help_file

struct HelpPage {
  std::string key;    // the topic key, repeated on every page of a topic
  std::string title;  // 8-bit text
  std::vector<std::string> lines;  // 8-bit text, at most kTextRows
  int source_line = 0;
};

// A source that cannot be built; the message is "FILE:LINE: what".
struct HelpSourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads a source; throws HelpSourceError naming `file` and the line.
std::vector<HelpPage> parse_help_source(std::string_view text, std::string_view file);

// The record of one page, help_file::kRecordLength bytes.
std::string help_record(const HelpPage& page);

// The whole help file: the records of the pages in order.
std::string help_file_bytes(const std::vector<HelpPage>& pages);

// The settings of the viewer for a file built from `pages`, as zel.cfg
// lines (help_name, help_reclen, help_last_key, help_available,
// help_layout_no and every help_layout(k,j)).
std::string help_settings(const std::vector<HelpPage>& pages);

}  // namespace zel
