// The current-selection display: report type, report heading and query at
// the top, then a grid with a column per field and a row per setting
// (selected, sort key, break, print length, format, column heading,
// totals), a page of fields at a time, and the attributes of the page's
// first field. It only reads the common state.

#include <algorithm>
#include <string>
#include <vector>

#include "ask/sort_keys.h"
#include "ask/sub_dialogs.h"
#include "shared/state/convert.h"
#include "shared/screen/field_colour.h"
#include "shared/screen/help_viewer.h"
#include "shared/state/host.h"
#include "shared/screen/line_editor.h"
#include "shared/screen/menu.h"
#include "shared/state/screen_frame.h"
#include "shared/screen/view_display.h"

namespace zel {
namespace {

constexpr const char* kHelpTopic = "2.03.4";
constexpr Colour kNormal{7, 0};
constexpr Colour kBright{15, 0};
constexpr Colour kLightBlue{9, 0};
constexpr Colour kReverse{0, 7};

std::string digits(long v) { return std::to_string(v); }

std::string cut(const std::string& s, std::size_t n) { return s.substr(0, std::min(s.size(), n)); }

// run drives the display: draw_top draws the fixed part and sets grid_, draw_page fills the
// columns, and the menu answer decides which field comes first next. draw_top must run before the
// other drawing methods, since their rows are counted from grid_.
class SelectionDisplay {
 public:
  SelectionDisplay(Host& host, const std::function<void()>& status_line)
      : host_(host), st_(host.state()), scr_(host.screen()), status_line_(status_line),
        w_(static_cast<int>(st_.scr_width * 0.25)) {
    // The label column takes the first quarter and the field columns start at the multiples of w_
    // below the screen width: width 80 gives w_ 20 and columns at 20, 40 and 60. The test w_ > 0
    // keeps the loop from running forever on a width under 4.
    for (int x = w_; w_ > 0 && x < st_.scr_width; x += w_) ++columns_;
  }

  int run();

 private:
  bool shown(int f) const { return st_.field_attr(attr::kLength, f) > 0 && field_shown(st_, f); }
  // With grid_ at 10 the field numbers stand in row 8, and row 9 stays free.
  int label_row() const { return grid_ - 2; }

  void draw_top();
  // Fills the columns from field p; returns the first field of the next
  // page, or 0 when the fields ran out (the page is the last one).
  int draw_page(int p);
  void draw_column(int j, int f);
  void blank_column(int j);
  void draw_attributes(int f);
  Colour column_colour(int j) const {
    return st_.monochrome() ? kNormal : Colour{15, static_cast<std::uint8_t>(4 + j)};
  }
  // Text at 1-based position `pos` of the value cell of column j, row r.
  void cell(int j, int r, int pos, const std::string& text) {
    // With w_ 20, column 0 starts at screen column 20; position 9 is screen column 28 and has room
    // for 11 characters, up to column 38. Column 39 holds the separator, which cut text cannot
    // reach.
    const int x = w_ * (j + 1);
    const int room = w_ - pos;  // the cell is w - 1 wide
    if (room <= 0) return;
    scr_.put(r, x + pos - 1, cut(text, static_cast<std::size_t>(room)), column_colour(j));
  }
  // The first field of the page before the one that starts at p.
  int previous_page(int p) const;
  std::string format_text(int f) const;

  Host& host_;
  CommonState& st_;
  Screen& scr_;
  // Only a reference is kept, so the caller's function must outlive the object; show_selections
  // meets this by finishing run within its own call.
  const std::function<void()>& status_line_;
  // Must stay declared after st_: members are initialised in declaration order, and the width is
  // computed from st_.
  const int w_;
  int columns_ = 0;
  int grid_ = 0;  // the row of the first setting
};

void SelectionDisplay::draw_top() {
  const std::int16_t style = st_.frame_style;
  // Frame style 2 applies to this one frame; the user's style goes back right after, so that later
  // frames are not affected.
  st_.frame_style = 2;
  draw_frame(host_);
  st_.frame_style = style;
  if (status_line_) status_line_();
  const std::string& scr_name = st_.scr_name;
  // Drops the last four characters of the screen name, as for a file extension; a name shorter
  // than four shows as empty.
  scr_.put(1, 25, "CURRENT SELECTIONS FOR " + scr_name.substr(0, scr_name.size() >= 4 ? scr_name.size() - 4 : 0),
           kLightBlue);
  const auto line = [&](int r, int item, const std::string& value) {
    const std::string label = st_.text_table(2, item) + ": ";
    scr_.put(r, 1, label, kBright);
    scr_.put(r, 1 + static_cast<int>(label.size()), value, kNormal);
  };
  int type = st_.report_type;
  // A report_type outside 1 to 3 is replaced by attribute 16 of the scratch field; if that is out
  // of range too, the line shows its label without a value.
  if (type < 1 || type > 3) type = st_.field_attr(16, st_.max_fields + 1);
  line(3, 50, type >= 1 && type <= 3 ? st_.text_table(2, type + 46) : std::string());
  line(4, 39, cut(st_.field_stmt(st_.max_fields + 1), static_cast<std::size_t>(3 * w_)));
  line(5, 33, st_.query.empty() ? std::string("NOT SPECIFIED") : st_.query);
  const int spec_row = 7;
  scr_.put(spec_row, 3, "SPECIFICATIONS", kLightBlue);
  scr_.put(spec_row, 41, "BY FIELD NUMBERS", kLightBlue);
  // The seven settings take rows 10 to 16, and draw_attributes uses the four rows from grid_ + 7.
  // Another setting needs changes in draw_column, blank_column and draw_attributes too.
  grid_ = spec_row + 3;
  const std::vector<std::string> labels = {"FIELD SELECTED ?", st_.text_table(2, 35), "BREAK_TYPE", "PRINT_LENGTH",
                                           "FORMAT", st_.text_table(2, 29), st_.text_table(2, 43)};
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const int r = grid_ + static_cast<int>(i);
    scr_.put(r, 1, cut(labels[i], static_cast<std::size_t>(std::max(w_ - 2, 0))), kBright);
    scr_.put(r, w_ - 1, ":", kBright);
  }
}

// Expands the edit mask and puts in the decimal point. The first mask byte less 35 is the number
// of places d: with length 8 and d = 2 the point goes to index 5, which leaves two characters
// behind it. Values of d that do not fit the length or the text put in no point.
std::string SelectionDisplay::format_text(int f) const {
  const std::string& mask = st_.field_mask(f);
  const int len = st_.field_attr(attr::kLength, f);
  std::string text = expand_edit_mask(st_, f, static_cast<int>(mask.size()));
  if (decimal_capable(st_, f)) {
    const int d = static_cast<unsigned char>(mask[0]) - 35;
    if (d >= 0 && d < len && len - d >= 1 && static_cast<std::size_t>(len - d) <= text.size())
      text[static_cast<std::size_t>(len - d - 1)] = '.';
  }
  return cut(text, static_cast<std::size_t>(std::max(std::min(len, w_ - 2), 0)));
}

void SelectionDisplay::draw_column(int j, int f) {
  const int x = w_ * (j + 1);
  const Colour colour = column_colour(j);
  // On a monochrome screen the reversed number marks the first column, whose field is the one
  // described below the grid.
  const Colour number_colour = st_.monochrome() ? (j == 0 ? kReverse : kLightBlue) : colour;
  scr_.put(label_row(), x, std::string(static_cast<std::size_t>(w_), ' '), kNormal);
  scr_.put(label_row(), x + 8, "#" + digits(f) + " ", number_colour);
  for (int r = grid_; r <= grid_ + 6; ++r) {
    scr_.put(r, x, std::string(static_cast<std::size_t>(w_ - 1), ' '), colour);
    scr_.put(r, x + w_ - 1, "\xB3", kNormal);
  }
  cell(j, grid_, 9, st_.field_selected(f) > 0 ? "YES" : "NO ");

  // The sort key on this field, if any.
  const int key = key_of(st_, f);
  if (key > 0) {
    // Columns 2 and 3 of the sort key take up to six positions, as in "10,12,", and the direction
    // starts at position 7. A negative value in column 1 means descending.
    cell(j, grid_ + 1, 1, digits(st_.sort_spec(key, 2)) + "," + digits(st_.sort_spec(key, 3)) + ",");
    cell(j, grid_ + 1, 7, st_.sort_spec(key, 1) < 0 ? "DESCENDING" : "ASCENDING");
  } else {
    cell(j, grid_ + 1, 9, "NONE");
  }

  const int brk = break_of(st_, f);
  if (brk == 0)
    cell(j, grid_ + 2, 9, "NONE");
  else if (st_.break_spec(brk, 4) == 1)
    cell(j, grid_ + 2, 5, cut(st_.text_table(2, 32), 12));
  else
    cell(j, grid_ + 2, 8, cut(st_.text_table(2, 10), 10));

  cell(j, grid_ + 3, 9, digits(st_.field_width(f)));
  if (st_.field_mask(f).empty())
    cell(j, grid_ + 4, 9, "NONE");
  else
    cell(j, grid_ + 4, 1, format_text(f));

  const std::string& heading = st_.field_heading(f);
  // A heading longer than the column is drawn over the full width and covers the separator; others
  // go through cell.
  if (static_cast<int>(heading.size()) > w_)
    scr_.put(grid_ + 5, x, heading.substr(0, static_cast<std::size_t>(w_)), colour);
  else
    cell(j, grid_ + 5, 1, heading);

  int kind = st_.field_attr(attr::kStmtKind, f);
  if (kind >= 1 && kind <= 10) {
    // Kinds 5 to 10 add text item 46 and are then treated as the kind four lower: 6 shows item 46
    // and then item 45, the text for kind 2. The first part is at most 7 + 3 characters, so it
    // ends just before position 11.
    if (kind >= 5) {
      cell(j, grid_ + 6, 11, cut(st_.text_table(2, 46), 7));
      kind -= 4;
    }
    cell(j, grid_ + 6, 1, kind == 4 ? std::string("TOTAL - ") : cut(st_.text_table(2, 43 + kind), 7) + " - ");
  }
}

void SelectionDisplay::blank_column(int j) {
  const int x = w_ * (j + 1);
  // Limits the last column to the screen: at width 82, w_ is 20 and a column at 80 gets 3
  // characters instead of 20.
  const int width = std::min(w_, st_.scr_width - x + 1);
  for (int r = label_row(); r <= grid_ + 6; ++r)
    scr_.put(r, x, std::string(static_cast<std::size_t>(std::max(width, 0)), ' '), kNormal);
}

void SelectionDisplay::draw_attributes(int f) {
  const int r = grid_ + 7;
  const std::string blank(static_cast<std::size_t>(st_.scr_width), ' ');
  scr_.put(r, 1, blank, kNormal);
  scr_.put(r + 1, 1, blank, kNormal);
  scr_.put(r + 2, 1, blank, kNormal);
  scr_.put(r + 3, 1, blank, kNormal);
  // The same colours as column 0, which ties this block to the field in the first column.
  const Colour colour = st_.monochrome() ? kReverse : Colour{15, 4};
  scr_.put(r + 1, 28, " ATTRIBUTES OF FIELD #" + digits(f) + " ", colour);
  int c = st_.field_attr(attr::kForeground, f);
  if (c < 1 || c > 9) c = 8;
  const std::string& config = st_.config;
  // The configuration holds colour names of five characters in a row, so colour 3 starts at offset
  // 10. Colours outside 1 to 9 count as 8, and a configuration that is too short gives an empty
  // name.
  const std::size_t at = static_cast<std::size_t>(5 * c - 5);
  std::string colour_name = at < config.size() ? config.substr(at, 5) : std::string();
  const int intensity = st_.field_attr(attr::kKind, f);
  std::string text = std::string("WRITE=") + (st_.field_attr(attr::kKeyMark, f) == 2 ? "YES, " : "NO, ") +
                     "KEY=" + (st_.field_attr(attr::kIndexPos, f) > 0 ? "YES, " : "NO, ") + "COLOR=" + colour_name +
                     ", " + "INTENSITY=" + (intensity == 2 ? "BRIGHT, " : intensity == 3 ? "HIDDEN, " : "NORMAL, ");
  if (st_.state_code == 6) {
    const std::string& file = st_.field_file(f);
    if (!file.empty()) text += "FILE=" + file.substr(0, file.size() >= 4 ? file.size() - 4 : 0);
  } else {
    text += std::string("FULL=") + (st_.field_attr(attr::kMustFill, f) == 1 ? "YES, " : "NO, ") + "AUTO_DUP=" +
            (st_.field_attr(attr::kCarry, f) > 0 ? "YES" : "NO");
  }
  scr_.put(r + 2, 1, cut(" " + text, static_cast<std::size_t>(st_.scr_width)), colour);
  scr_.put(r + 3, 1, cut(" SPECS:" + st_.field_stmt(f), static_cast<std::size_t>(st_.scr_width)), colour);
}

// Hidden fields take no column: with three columns, five fields and field 2 hidden, the first page
// shows 1, 3 and 4 and returns 5; the next shows 5 and returns 0. Hidden fields after the page are
// skipped before the return, so they cannot cause an empty page.
int SelectionDisplay::draw_page(int p) {
  int f = p;
  int first = 0;
  int j = 0;
  for (; j < columns_; ++j) {
    while (f <= st_.field_count && !shown(f)) ++f;
    if (f > st_.field_count) break;
    if (j == 0) first = f;
    draw_column(j, f);
    ++f;
  }
  for (int k = j; k < columns_; ++k) blank_column(k);
  if (first > 0) draw_attributes(first);
  while (f <= st_.field_count && !shown(f)) ++f;
  return f > st_.field_count ? 0 : f;
}

// Steps back over as many shown fields as there are columns; from 5 in a view of five fields with
// 2 hidden, that is 4, 3 and 1. With fewer left it stops at the earliest shown one, and with none
// it returns p.
int SelectionDisplay::previous_page(int p) const {
  int start = p;
  for (int n = 0; n < columns_;) {
    int f = start - 1;
    while (f >= 1 && !shown(f)) --f;
    if (f < 1) break;
    start = f;
    ++n;
  }
  return std::max(start, 1);
}

int SelectionDisplay::run() {
  int first = 1;
  bool redraw = true;
  for (;;) {
    if (redraw) draw_top();
    redraw = false;
    // `first` may be a hidden field, so the page starts at the next shown one; paging back also
    // counts from there.
    int p = first;
    while (p <= st_.field_count && !shown(p)) ++p;
    const int next = draw_page(p);
    for (int i = 1; i <= 3; ++i) st_.menu_items(i) = static_cast<std::int16_t>(i == 1 ? 31 : i == 2 ? 61 : 78);
    const MenuShown menu = show_menu(host_, 3, 1);
    const MenuChoice choice = read_menu_choice(host_, menu, 3);
    const int key = choice.key_code;
    if (key == key_code::kF1 || key == key_code::kF2 || key == key_code::kF3 || choice.position == 3) {
      // F2 leaves without drawing the form again; the other ways out restore it. Item 3 counts as
      // F1.
      if (key != key_code::kF2) draw_ask_form(host_);
      return key == key_code::kF2 || key == key_code::kF3 ? key : key_code::kF1;
    }
    if (key == key_code::kHelp) {
      if (st_.help_available > 0) show_help(host_, kHelpTopic);
      first = 1;
      redraw = true;
      continue;
    }
    if (key == key_code::kNotePad) {
      note_pad(host_, key_code::kNotePad);
      if (status_line_) status_line_();
      continue;
    }
    if (choice.position == 1) {
      // Next page on the last page wraps round to the first field and redraws the top as well.
      if (next == 0) {
        first = 1;
        redraw = true;
      } else {
        first = next;
      }
      continue;
    }
    if (choice.position == 2) {
      first = previous_page(p);
      continue;
    }
    // A number typed without a menu choice brings that field to the first column. Numbers out of
    // range or of fields that are not shown change nothing, and the same page comes up again.
    const double typed = text_value(choice.typed);
    if (choice.position == 0 && typed >= 1 && typed <= st_.field_count && field_shown(st_, static_cast<int>(typed)))
      first = static_cast<int>(typed);
  }
}

}  // namespace

int show_selections(Host& host, const std::function<void()>& status_line) {
  return SelectionDisplay(host, status_line).run();
}

}  // namespace zel
