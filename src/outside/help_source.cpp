/*
 * Turns help source text into pages, and pages into fixed-width records plus the settings that
 * tell the viewer where each row lies. Parsing goes through the lines once: a directive opens a
 * page, the text below it is added to the newest page, and the first error throws with its line
 * number. Lengths are measured after conversion to the 8-bit set, so they count characters rather
 * than UTF-8 bytes. help_record and help_settings describe the same row layout, so a change to one
 * needs a matching change in the other.
 */
#include "outside/help_source.h"

#include <sstream>

#include "platform/codepage.h"

namespace zel {
namespace {

using namespace help_file;

[[noreturn]] void fail(std::string_view file, int line, const std::string& what) {
  throw HelpSourceError(std::string(file) + ":" + std::to_string(line) + ": " + what);
}

// UTF-8 text to the 8-bit character set; every character must have a form.
std::string to_bytes(std::string_view text, std::string_view file, int line) {
  auto decoded = utf8_decode(text);
  if (!decoded) fail(file, line, "the line is not UTF-8 text");
  std::string out;
  for (char32_t u : *decoded) {
    if (u < 32 || u == 127) fail(file, line, "a control character (a tab?) in the text");
    auto ch = from_unicode(u);
    if (!ch) fail(file, line, "a character that has no 8-bit form");
    out += static_cast<char>(*ch);
  }
  return out;
}

// Accepts one capital letter, or digits and points that neither begin nor end with a point: "A"
// and "2.1" pass, ".1" and "A1" do not.
bool valid_key(std::string_view key) {
  if (key.empty() || key.size() > static_cast<std::size_t>(kKeyWidth)) return false;
  if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') return true;
  if (key.front() == '.' || key.back() == '.') return false;
  for (char c : key)
    if (!(c == '.' || (c >= '0' && c <= '9'))) return false;
  return true;
}

// Braces mark highlighted stretches: "{" text "}" with at least one
// character between them, not nested, closed on the same line.
void check_braces(std::string_view text, std::string_view file, int line) {
  bool open = false;
  std::size_t opened = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      if (open) fail(file, line, "a brace opened inside a highlighted stretch");
      open = true;
      opened = i;
    } else if (text[i] == '}') {
      if (!open) fail(file, line, "a closing brace without an opening one");
      if (i == opened + 1) fail(file, line, "an empty highlighted stretch");
      open = false;
    }
  }
  if (open) fail(file, line, "a brace that is not closed on its line");
}

std::string trim(std::string_view s) {
  auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  auto e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

// resize also cuts a longer text, so the result has exactly the given width.
std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

}  // namespace

std::vector<HelpPage> parse_help_source(std::string_view text, std::string_view file) {
  std::vector<HelpPage> pages;
  int line_no = 0;
  std::size_t pos = 0;
  std::string last_key;
  int blank_lines = 0;  // blank lines waiting for the next text line of the page
  // Blank lines still waiting at a page's end are forgotten here; otherwise they would appear
  // inside the next page.
  auto finish_page = [&] { blank_lines = 0; };
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    std::string_view raw = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    ++line_no;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    // Comment lines disappear before any other test, so they do not count as blank lines within a
    // page.
    if (!raw.empty() && raw.front() == '#') continue;

    if (raw.starts_with("@topic")) {
      finish_page();
      std::string rest = trim(raw.substr(6));
      // "@topic 2.1 Reading files" gives the key "2.1" and the title "Reading files"; without a
      // blank after the key the title is empty.
      std::string key = rest.substr(0, rest.find(' '));
      std::string title = key.size() < rest.size() ? trim(std::string_view(rest).substr(key.size())) : "";
      if (!valid_key(key)) fail(file, line_no, "the topic key \"" + key + "\" is not digits and points (or one capital)");
      // Keys are compared as text and must rise strictly. "1.10" after "1.9" is refused, because
      // the character 1 sorts before 9, and so is a repeated key.
      if (!last_key.empty() && key <= last_key)
        fail(file, line_no, "the topic " + key + " does not come after " + last_key);
      HelpPage page;
      page.key = key;
      page.title = to_bytes(title, file, line_no);
      if (page.title.size() > static_cast<std::size_t>(kTitleWidth)) fail(file, line_no, "the title is too long");
      check_braces(page.title, file, line_no);
      page.source_line = line_no;
      pages.push_back(std::move(page));
      last_key = key;
      continue;
    }
    if (raw.starts_with("@more")) {
      if (pages.empty()) fail(file, line_no, "@more before the first topic");
      finish_page();
      HelpPage page;
      // A continuation page repeats the key and title of the page before it. last_key stays as it
      // is, so the next topic is still compared with this one.
      page.key = pages.back().key;
      page.title = pages.back().title;
      page.source_line = line_no;
      pages.push_back(std::move(page));
      continue;
    }
    if (!raw.empty() && raw.front() == '@') fail(file, line_no, "unknown directive " + std::string(raw.substr(0, raw.find(' '))));
    if (pages.empty()) {
      if (raw.find_first_not_of(' ') == std::string_view::npos) continue;
      fail(file, line_no, "text before the first @topic");
    }
    std::string bytes = to_bytes(raw, file, line_no);
    while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
    // Trailing blanks are already gone and do not count, but the braces of highlighted stretches
    // do.
    if (bytes.size() > static_cast<std::size_t>(kTextWidth))
      fail(file, line_no, "the line is longer than " + std::to_string(kTextWidth) + " characters");
    check_braces(bytes, file, line_no);
    // Blank lines count only between text lines: those at the start and
    // the end of a page are dropped.
    auto& lines = pages.back().lines;
    if (bytes.empty()) {
      if (!lines.empty()) ++blank_lines;
      continue;
    }
    // Waiting blank lines take up rows too: with 5 lines stored and 2 blanks waiting, the new text
    // becomes row 8.
    if (static_cast<int>(lines.size()) + blank_lines + 1 > kTextRows)
      fail(file, line_no, "the page of " + pages.back().key + " has more than " + std::to_string(kTextRows) +
                              " lines (start the next with @more)");
    // Blank lines are stored only now that text follows them.
    lines.insert(lines.end(), static_cast<std::size_t>(blank_lines), std::string());
    blank_lines = 0;
    lines.push_back(std::move(bytes));
  }
  finish_page();
  if (pages.empty()) fail(file, line_no, "no @topic in the file");
  return pages;
}

// Lays out a heading row, an empty row and kTextRows text rows, each kWidth characters wide. Pages
// with fewer lines are filled with blanks, so every record has the same length and can be found by
// its number.
std::string help_record(const HelpPage& page) {
  std::string margin(static_cast<std::size_t>(kMargin), ' ');
  std::string rec = padded(margin + padded(page.key, kKeyWidth) + "  " + page.title, kWidth);
  rec += std::string(static_cast<std::size_t>(kWidth), ' ');
  for (int r = 0; r < kTextRows; ++r) {
    std::string text = r < static_cast<int>(page.lines.size()) ? page.lines[static_cast<std::size_t>(r)] : "";
    rec += padded(margin + text, kWidth);
  }
  return rec;
}

std::string help_file_bytes(const std::vector<HelpPage>& pages) {
  std::string out;
  for (const HelpPage& p : pages) out += help_record(p);
  return out;
}

std::string help_settings(const std::vector<HelpPage>& pages) {
  // Layout line 1 is the heading row, line 2 the selection line (the key in
  // the heading, drawn over itself), lines 3 .. 21 the text rows.
  struct Line {
    int row, col, length, offset, start;
  };
  std::vector<Line> layout;
  layout.push_back({1, 1, kWidth, 0, 1});
  layout.push_back({1, kKeyStart, kKeyWidth, 0, kKeyStart});
  // Starts count from 1 within the record: taking a width of 80, row 3 begins at (3 - 1) * 80 + 1
  // = 161.
  for (int r = 2; r <= kRows; ++r) layout.push_back({r, 1, kWidth, 0, (r - 1) * kWidth + 1});

  std::ostringstream out;
  out << "# The help viewer: the help file, its record length, the highest topic\n"
         "# key, the number of layout lines and which of them is the selection\n"
         "# line. Layout line j: help_layout(1,j) row, (2,j) column, (3,j) length,\n"
         "# (4,j) column offset, (5,j) start in the record.\n";
  out << "help_name = " << kName << "\n";
  out << "help_reclen = " << kRecordLength << "\n";
  // For parsed pages the last key is the highest, because the parser insists on rising keys.
  out << "help_last_key = " << (pages.empty() ? "" : pages.back().key) << "\n";
  out << "help_available = " << layout.size() << "\n";
  // This is the position of the key entry, the second one pushed above, so it depends on the order
  // of those pushes.
  out << "help_layout_no = 2\n";
  for (std::size_t j = 0; j < layout.size(); ++j) {
    const Line& l = layout[j];
    const int values[5] = {l.row, l.col, l.length, l.offset, l.start};
    // Both subscripts are written counting from 1, so the length of the first layout line becomes
    // help_layout(3,1).
    for (int k = 0; k < 5; ++k) out << "help_layout(" << k + 1 << "," << j + 1 << ") = " << values[k] << "\n";
  }
  return out.str();
}

}  // namespace zel
