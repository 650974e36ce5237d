/*
 * Configuration texts go through read_configuration, and the tests check the CommonState it fills,
 * the Configuration it returns or the message of the ConfigError it throws. The inputs are the
 * demo zel.cfg, whole or with small edits, so the rest of the text stays complete and an error can
 * only come from the edit. The helper changed makes a one-line edit and reports its line number,
 * and error_of turns the exception into a string to compare with "zel.cfg:<line>: ...". Each read
 * starts from a fresh CommonState, so nothing carries over between tests or table rows.
 */
#include "outside/config_reader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "demo_files.h"

namespace zel {
namespace {

// Hands back the filled state and copies the Configuration out only when the caller passes a place
// for it. A ConfigError passes through to the caller, which is what error_of relies on.
CommonState read(const std::string& text, Configuration* config = nullptr) {
  CommonState st;
  Configuration c = read_configuration(text, "zel.cfg", st);
  if (config) *config = c;
  return st;
}

// Counts newlines, so the line number of a position is the count of the text before it plus one.
int line_count(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// The demo text with the line that sets `name` replaced (or, with an empty
// name, a line appended); `line` receives the line number of the change.
std::string changed(const std::string& name, const std::string& replacement, int* line) {
  std::string text = demo_file("zel.cfg");
  if (name.empty()) {
    *line = line_count(text) + 1;
    // The demo text has to end in a newline here: the replacement then stands on a line of its own
    // and the count plus one is its number.
    return text + replacement + "\n";
  }
  // The newline in front ties the name to the start of a line, and " =" ends it, so neither a
  // comment nor a longer name that contains it can match. The match begins at the newline, one
  // character before the setting.
  std::size_t at = text.find("\n" + name + " =");
  // Without this stop, npos + 1 would wrap to 0 and the first line of the file would be replaced
  // instead.
  if (at == std::string::npos) throw std::runtime_error("the demo does not set " + name);
  *line = line_count(text.substr(0, at + 1)) + 1;
  std::size_t end = text.find('\n', at + 1);
  return text.substr(0, at + 1) + replacement + text.substr(end);
}

// The line of the demo text that begins with `start`.
int demo_line(const std::string& start) {
  std::string text = demo_file("zel.cfg");
  // Counts up to and including the newline before the match, so the start given must occur in the
  // demo text after a newline.
  return line_count(text.substr(0, text.find("\n" + start) + 1)) + 1;
}

std::string error_of(const std::string& text) {
  try {
    read(text);
  } catch (const ConfigError& e) {
    return e.what();
  }
  // A text that is wrongly accepted yields this string, so the comparison fails with a readable
  // difference.
  return "(no error)";
}

TEST(ConfigReader, DemoSetsTheCommonState) {
  Configuration config;
  CommonState st = read(demo_file("zel.cfg"), &config);
  EXPECT_EQ(st.msg_row, 22);
  EXPECT_EQ(st.title_row, 25);
  // First column plus width minus one is the last column of the text window.
  EXPECT_EQ(st.win_col + st.win_width - 1, 79);
  EXPECT_DOUBLE_EQ(st.num_tolerance, 0.0001);
  EXPECT_FLOAT_EQ(st.max_records, 32000);
  EXPECT_EQ(st.frm_h, "\xC4");  // the frame characters are stored in the 8-bit set
  EXPECT_EQ(st.frm_tl, "\xDA");
  EXPECT_EQ(st.data_drive, "B");
  EXPECT_EQ(st.data_dir, "");
  EXPECT_EQ(st.banner, " DATA ENTRY ");  // quoted blanks survive
  EXPECT_EQ(st.config.substr(45, 4), "COLR");
  EXPECT_EQ(st.xlat_to.substr(26, 10), "1234567890");
  // The two strings pair up by position, so a character and its translation share an index and the
  // lengths must agree. The two checks below look at the last pair.
  EXPECT_EQ(st.xlat_to.size(), st.xlat_from.size());
  EXPECT_EQ(st.xlat_from.back(), '\x87');  // c with cedilla
  EXPECT_EQ(st.xlat_to.back(), '\x80');
  // The arrays are sized from the limits before their elements are set.
  EXPECT_EQ(st.field_attr.upper(1), st.max_fields + 1);
  EXPECT_EQ(st.printer_dev(1), "LPT1:");
  EXPECT_EQ(st.run_options(10), 4);
  // An ASSERT, since the lines below index the vector and must not run on a shorter one.
  ASSERT_EQ(config.printers.size(), 3u);
  EXPECT_EQ(config.printers[0].device, "LPT1:");
  EXPECT_EQ(config.printers[0].route.file, "print/lpt1.txt");
  EXPECT_TRUE(config.printers[0].route.plain);
  EXPECT_FALSE(config.printers[1].route.plain);
  EXPECT_TRUE(config.drives.empty());
}

TEST(ConfigReader, ValuesCommentsDrivesAndPrinters) {
  int line = 0;
  // The first # stands inside the quotes and belongs to the value; the second follows the closing
  // quote and starts a comment.
  std::string text = changed("banner", "banner = \"# NOT A COMMENT \"   # but this is", &line);
  text += "help_layout(5,30) = -7   # a layout value\n"
          "help_key(1) = 0.00.1\n"
          "drive(b) = /srv/zel/data\n"
          "drive(A) = floppy\n"
          "printer(PRN:) = | lp -d office\n"
          "printer(TXT:) = plain | lp\n"
          "  \t\n"
          "   # an indented comment\n";
  // 13 is the length of "sync = normal", so exactly the old setting is swapped and the rest of its
  // line stays.
  text.replace(text.find("sync = normal"), 13, "sync = full");
  Configuration config;
  CommonState st = read(text, &config);
  EXPECT_EQ(st.banner, "# NOT A COMMENT ");
  EXPECT_EQ(st.help_layout(5, 30), -7);
  EXPECT_EQ(st.help_key(1), "0.00.1");
  ASSERT_EQ(config.drives.size(), 2u);
  // The subscript was given as a small b and is stored as a capital.
  EXPECT_EQ(config.drives[0].letter, 'B');
  EXPECT_EQ(config.drives[0].dir, "/srv/zel/data");
  EXPECT_EQ(config.drives[1].dir, "floppy");
  // The demo's three printers come first, so the two appended ones are at indexes 3 and 4.
  ASSERT_EQ(config.printers.size(), 5u);
  EXPECT_EQ(config.printers[3].route.command, "lp -d office");
  EXPECT_TRUE(config.printers[3].route.file.empty());
  EXPECT_FALSE(config.printers[3].route.plain);
  EXPECT_EQ(config.printers[4].route.command, "lp");
  EXPECT_TRUE(config.printers[4].route.plain);
  EXPECT_EQ(config.sync, SyncLevel::full);
  int sync_line = 0;
  Configuration plain;
  // Blanking the sync line raises no error: the setting may be left out and then counts as normal.
  read(changed("sync", "", &sync_line), &plain);
  EXPECT_EQ(plain.sync, SyncLevel::normal);
}

TEST(ConfigReader, CrLfLinesAndTheEndMarker) {
  std::string text = demo_file("zel.cfg");
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  // The text behind the end marker is no setting and would raise an error if the reader went on
  // past the marker.
  crlf += "\x1a" "this is past the end\n";
  EXPECT_EQ(read(crlf).msg_row, 22);
}

struct Damage {
  const char* setting;  // the demo line replaced; "" appends a line
  const char* line;
  const char* message;  // what follows "zel.cfg:<line>: "
};

TEST(ConfigReader, DamageIsReportedWithFileAndLine) {
  // A row with a setting name replaces that demo line. A row without one appends its line, which
  // suits unknown names and subscripted settings. Some values are well formed alone and fail only
  // against another setting, such as title_row = 24 beside msg_row = 22, yet the message still
  // names the line that was changed.
  const Damage cases[] = {
      {"", "frm_x = -", "unknown setting frm_x"},
      {"", "Msg_row = 22", "unknown setting Msg_row"},
      {"", "just some words", "not a setting (name = value)"},
      {"", " = 5", "a setting without a name"},
      {"msg_row", "msg_row = twenty", "bad number for msg_row: a whole number from 3 to 23"},
      {"msg_row", "msg_row = 24", "bad number for msg_row: a whole number from 3 to 23"},
      {"msg_row", "msg_row = 22.5", "bad number for msg_row: a whole number from 3 to 23"},
      {"num_tolerance", "num_tolerance = 1e", "bad number for num_tolerance: a number from 0 to 1"},
      {"max_records", "max_records = 40000", "bad number for max_records: a number from 1 to 32766"},
      {"msg_row", "msg_row(1) = 22", "msg_row takes no subscript"},
      {"", "printer_dev = LPT1:", "bad subscript: printer_dev is set as printer_dev(n)"},
      {"", "help_layout(1) = 4", "bad subscript: help_layout is set as help_layout(k,j)"},
      {"", "printer_dev(12) = LPT9:", "bad subscript: printer_dev runs from 1 to (9)"},
      {"", "run_options(x) = 1", "bad subscript x of run_options"},
      {"", "run_options(0) = 1", "bad subscript 0 of run_options"},
      {"", "run_options(3 = 1", "bad subscript in run_options(3"},
      {"", "run_options(3) = 1.5", "bad number for run_options: a whole number"},
      {"", "drive(BB) = /tmp", "bad subscript: a drive is set as drive(X) with a letter X"},
      {"", "drive(C) =", "drive(C) needs a directory"},
      {"", "printer(LPT9:) = |", "printer(LPT9:) needs a command after |"},
      {"sync", "sync = always", "sync must be full, normal or off"},
      {"banner", "banner = \" DATA", "a quoted text without its closing quote"},
      {"banner", "banner = \"A\" B", "something follows the closing quote"},
      {"banner", "banner = 5 \xE2\x82\xAC", "the character U+20AC has no place in the character set"},
      {"banner", "banner = \xFF\xFE", "the text is not UTF-8"},
      {"frm_h", "frm_h = ──", "frm_h must be one character"},
      {"win_width", "win_width = 80", "the text window (win_col + win_width - 1) runs past scr_width"},
      {"title_row", "title_row = 24", "title_row lies on the status line or the message area"},
      {"cfg_group_capacity", "cfg_group_capacity = 41", "cfg_group_capacity must be even"},
      {"xlat_to", "xlat_to = ABC", "xlat_to must hold a partner for every character of xlat_from"},
      {"compute_ops", "compute_ops = +-*/", "compute_ops must be seven operator characters"},
      {"last_drive", "last_drive = c", "last_drive must be one capital letter"},
      {"adm_path", "adm_path = /var/zel", "adm_path must begin with a drive (a capital letter and \":\")"},
      {"help_available", "help_available = 31", "help_available is above the 30 layout lines of help_layout"},
  };
  for (const Damage& d : cases) {
    int line = 0;
    std::string text = changed(d.setting, d.line, &line);
    // The expected number comes from changed, so the table holds no line numbers and survives
    // edits to the demo file. EXPECT lets the remaining rows run after a failure, and d.line tells
    // which row failed.
    EXPECT_EQ(error_of(text), "zel.cfg:" + std::to_string(line) + ": " + d.message) << d.line;
  }
}

TEST(ConfigReader, SettingTwiceNamesBothLines) {
  std::string text = demo_file("zel.cfg");
  std::string again = "zel.cfg:" + std::to_string(line_count(text) + 1) + ": ";
  // 21 is a valid msg_row, so only the repetition can be at fault. The message starts with the
  // line of the second setting and gives the first in brackets.
  EXPECT_EQ(error_of(text + "msg_row = 21\n"),
            again + "msg_row is set twice (first on line " + std::to_string(demo_line("msg_row =")) + ")");
  // For an array the repetition is judged by element, and the message includes the subscript.
  EXPECT_EQ(error_of(text + "printer_dev(1) = X:\n"),
            again + "printer_dev(1) is set twice (first on line " + std::to_string(demo_line("printer_dev(1)")) + ")");
}

TEST(ConfigReader, MissingSettingsAreListed) {
  std::string text = demo_file("zel.cfg");
  // Putting "# " after the newline turns the setting into a comment. Both are disabled before the
  // one read, to show that a single message lists them together.
  for (const char* name : {"\nmsg_row =", "\nfrm_br ="}) text.insert(text.find(name) + 1, "# ");
  // No line number follows the file name, because an absent setting has no line.
  EXPECT_EQ(error_of(text), "zel.cfg: missing setting msg_row, frm_br");
}

}  // namespace
}  // namespace zel
