// What ZELASK draws over the view screen: the field numbers and input
// areas, the selection of fields by number, the status line and the title
// bar.

#include <algorithm>
#include <string>

#include "ask/ask_program.h"
#include "shared/state/convert.h"
#include "shared/screen/field_colour.h"
#include "shared/state/screen_frame.h"
#include "shared/screen/view_display.h"

namespace zel {

// A field can be selected or sorted on when it has a value that is stored
// and is shown on this screen; in the multi-record update of an alternate
// screen it must also be one the alternate may write.
bool Ask::usable(int f) const {
  const CommonState& st = *st_;
  if (st.field_attr(attr::kLength, f) <= 0 || st.field_attr(attr::kRecordPos, f) == -1) return false;
  if (!field_shown(st, f)) return false;
  if (st.return_code == 7 && st.screen_kind > 0 && st.field_attr(attr::kKeyMark, f) != 2) return false;
  return true;
}

void Ask::draw_number(int f, int fg) {
  const CommonState& st = *st_;
  std::string number = std::to_string(f);
  if (number.size() < 2) number.insert(0, 2 - number.size(), ' ');
  const int col = std::max(1, st.field_attr(attr::kColumn, f) - 2);
  host_->screen().put(st.field_attr(attr::kRow, f), col, number, Colour{static_cast<std::uint8_t>(fg), 0});
}

void Ask::draw_input_area(int f) {
  const CommonState& st = *st_;
  set_field_colour(*host_, f);
  const std::string area(static_cast<std::size_t>(st.field_attr(attr::kLength, f)), '_');
  host_->screen().put(st.field_attr(attr::kRow, f),
                      st.field_attr(attr::kColumn, f) + st.field_attr(attr::kLabelLength, f), area,
                      host_->screen().colour());
  host_->screen().set_colour(7, 0);
}

// Draws the field numbers of first_shown .. last_shown, and the input
// areas of the usable ones; without an active selection every field of
// the range is unselected first.
void Ask::show_field_numbers() {
  CommonState& st = *st_;
  for (int f = first_shown_; f <= last_shown_; ++f) {
    if (st.fields_selected == 0) {
      st.field_selected(f) = 0;
      if (report_mode()) st.upd_value(f).clear();
    }
    if (usable(f)) draw_input_area(f);
    if (field_shown(st, f)) draw_number(f, 15);
  }
}

// Selected fields show their numbers light blue, the others bright white;
// nothing is redrawn when every usable field is selected.
void Ask::highlight_selected() {
  const CommonState& st = *st_;
  bool any_unselected = false;
  for (int f = 1; f <= st.field_count; ++f)
    if (usable(f) && st.field_selected(f) != 1) any_unselected = true;
  if (!any_unselected) return;
  for (int f = 1; f <= st.field_count; ++f)
    if (usable(f)) draw_number(f, st.field_selected(f) == 1 ? 9 : 15);
}

int Ask::typed_number(const std::string& typed) {
  const double v = text_value(typed);
  if (v < 1 || v > 32767) return 0;
  return static_cast<int>(v);
}

// A field number typed instead of an item code selects that field.
void Ask::select_field(const std::string& typed) {
  CommonState& st = *st_;
  const int f = typed_number(typed);
  if (f < 1 || f > st.field_count || !usable(f)) return;
  st.field_selected(f) = 1;
  st.fields_selected = 1;
  draw_number(f, 9);
  if (!report_mode()) status_line();
}

// Before a menu hands over: without any selected field, every usable field
// is output.
void Ask::close_field_selection() {
  CommonState& st = *st_;
  for (int f = 1; f <= st.field_count; ++f)
    if (st.field_selected(f) == 1) return;
  st.fields_selected = 0;
  for (int f = 1; f <= st.field_count; ++f)
    if (usable(f)) st.field_selected(f) = 1;
}

// Closing the options of entry mode: unselected fields that carry a
// statement are marked 2, so that data entry still fills them; without any
// selected field every usable field is selected.
void Ask::close_entry_selection() {
  CommonState& st = *st_;
  bool any = false;
  for (int f = 1; f <= st.field_count; ++f) {
    if (st.field_selected(f) == 1) {
      any = true;
      continue;
    }
    const Statement s = statement_keyword(st.field_stmt(f));
    if ((s == Statement::kAssign || s == Statement::kCompute) && field_shown(st, f)) st.field_selected(f) = 2;
  }
  if (!any)
    for (int f = 1; f <= st.field_count; ++f)
      if (usable(f)) st.field_selected(f) = 1;
  status_line();
}

// The status line over the bottom border: query, mode or sort, selection.
void Ask::status_line() {
  const CommonState& st = *st_;
  Screen& scr = host_->screen();
  const int row = st.msg_row - 1;
  const Colour reverse{0, 7};
  // The whole row first, so that nothing of the line another program left
  // there shows between the pieces.
  scr.put(row, st.win_col, frame_line(st, st.win_width), reverse);
  scr.put(row, st.win_col, st.query.empty() ? frame_line(st, 28) : " QUERY IS ACTIVE" + std::string(12, ' '),
          reverse);
  scr.put(row, 63, st.fields_selected == 1 ? std::string(" FIELDS SELECTED ") : frame_line(st, 17), reverse);
  std::string mode;
  if (st.sort_key_len > 0) mode = "   SORT IS ACTIVE   ";
  else if (st.return_code == 0)
    mode = st.access_mode == "AL" || st.access_mode == "UP" ? " UPDATE & BROWSE " : "   BROWSE ONLY   ";
  else if (st.return_code == 7) mode = "  MULTI UPDATE    ";
  else if (st.out_kind == 0) mode = "  AD_HOC REPORT  ";
  else if (st.out_kind == 5) mode = "   MOVE/COPY    ";
  else mode = "  DATA EXTRACT   ";
  scr.put(row, 32, mode, reverse);
  scr.set_colour(7, 0);
  scr.locate(st.msg_row + 2, st.win_col);
}

// A sub-menu's title, the text of `item`, on a plain line in the status row.
void Ask::status_title(int item) {
  const CommonState& st = *st_;
  const Colour reverse{0, 7};
  host_->screen().put(st.msg_row - 1, st.win_col, frame_line(st, st.win_width), reverse);
  host_->screen().put(st.msg_row - 1, st.win_col + 33, st.text_table(2, item), reverse);
}

void Ask::status_banner(const std::string& text, int offset) {
  const CommonState& st = *st_;
  const Colour reverse{0, 7};
  host_->screen().put(st.msg_row - 1, st.win_col, frame_line(st, st.win_width), reverse);
  host_->screen().put(st.msg_row - 1, st.win_col + offset, text, reverse);
}

void Ask::active_note(int f) {
  const CommonState& st = *st_;
  std::string note = frame_line(st, 20);
  if (f > 0) {
    note = std::to_string(f);
    if (note.size() < 2) note.insert(0, 1, ' ');
    note += " IS ACTIVE" + std::string(7, ' ');
  }
  host_->screen().put(st.msg_row - 1, st.win_col, note, Colour{0, 7});
  host_->screen().set_colour(7, 0);
}

Key Ask::wait_key() {
  Screen& scr = host_->screen();
  scr.show_cursor(true);
  const Key key = host_->keyboard().wait(scr);
  scr.show_cursor(false);
  return key;
}

std::string Ask::answer_text(const std::string& typed) {
  const auto first = typed.find_first_not_of(" _");
  if (first == std::string::npos) return {};
  return typed.substr(first, typed.find_last_not_of(" _") - first + 1);
}

void Ask::repaint_title_bar() {
  const CommonState& st = *st_;
  host_->screen().put(st.title_row, st.win_col, std::string(static_cast<std::size_t>(st.win_width), ' '),
                      Colour{0, 7});
}

// The view screen again (after help): the form, every field number, the
// status line and the selection.
void Ask::redraw_view() {
  draw_ask_form(*host_);
  first_shown_ = 1;
  last_shown_ = st_->field_count;
  show_field_numbers();
  status_line();
  if (st_->fields_selected > 0) highlight_selected();
}

}  // namespace zel
