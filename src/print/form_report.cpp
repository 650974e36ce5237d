// The form report: the items of a form placed at their rows and columns, a
// header on every page (or form), detail lines for every record, and
// trailers with the totals of each finished group and the grand total, on
// the printer (with pitches, large letters, page and continuous
// stationery) or on the screen with the viewer.

#include <algorithm>
#include <cmath>

#include "print/print_keys.h"
#include "print/print_program.h"
#include "shared/views/record_source.h"
#include "shared/state/convert.h"
#include "shared/eval/number_format.h"
#include "shared/screen/view_display.h"

namespace zel {
namespace {

std::string right_aligned(const std::string& s, int width) {
  if (static_cast<int>(s.size()) >= width) return s;
  return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

// Columns count from 1 and a short line is padded: AB at column 4 of an empty line gives three
// blanks and AB.
void put_at(std::string& line, int column, const std::string& text) {
  const std::size_t at = static_cast<std::size_t>(std::max(column, 1) - 1);
  if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
  line.replace(at, text.size(), text);
}

}  // namespace

bool Print::form_room(int rows) const {
  const CommonState& st = *st_;
  if (on_screen_form()) return screen_row_ + rows < st.bottom_row - 2;
  const int next = layout_.after_detail();
  // A detail section that ends the form has no item below it to stop at:
  // the page length (print_page_lines) is the limit then. The record fits
  // when the last of its rows, counted from where its first row will be
  // printed, is on the page; so a record never runs past the page.
  if (next == 0) {
    const int first = std::max<int>(line_, st.form_col(1, layout_.header + 1));
    return first + rows <= std::max<int>(st.print_page_lines, 1);
  }
  return line_ + rows < st_->form_col(1, next);
}

// no_clear_ holds for one pause only: the screen then stays as it is and output goes on one row
// lower, at most on the bottom row.
bool Print::form_screen_pause(bool clear) {
  CommonState& st = *st_;
  Screen& scr = host_->screen();
  if (!screen_page_end()) return false;
  if (clear && !no_clear_) {
    scr.set_colour(7, 0);
    scr.clear();
    screen_row_ = 1;
  } else {
    screen_row_ = std::min<int>(screen_row_ + 1, st.bottom_row);
  }
  no_clear_ = false;
  row_text_.clear();
  return true;
}

// Leaves line_, the row within the form, to the caller, because it runs apart from screen_row_.
// Near the bottom of the screen a pause replaces the step down; with bottom_row 25 that is from
// row 23.
bool Print::form_line_end() {
  col_ = 1;
  if (on_screen_form()) {
    if (screen_row_ >= st_->bottom_row - 2) return form_screen_pause(true);
    ++screen_row_;
    row_text_.clear();
    return true;
  }
  return printed(channel_->line_end());
}

bool Print::form_new_page() {
  col_ = 1;
  if (on_screen_form()) return form_screen_pause(true);
  return printed(channel_->form_feed());
}

// On the screen the text is cut at scr_width, while the viewer captures the uncut row. On the
// printer only the gap from col_ is filled, so text for a column already passed follows directly.
// The callers move col_.
bool Print::form_text(int column, const std::string& text) {
  if (on_screen_form()) {
    const CommonState& st = *st_;
    Screen& scr = host_->screen();
    const int room = st.scr_width - column + 1;
    if (room > 0) scr.put(screen_row_, column, text.substr(0, static_cast<std::size_t>(room)), Colour{7, 0});
    put_at(row_text_, column, text);
    viewer_->capture(screen_row_, row_text_);
    return true;
  }
  std::string out;
  if (column > col_) out.assign(static_cast<std::size_t>(column - col_), ' ');
  return printed(channel_->text(out + text));
}

// Sets the width factor before any text of the line is placed: an 80 column line holds 132
// characters in style 3.
bool Print::form_line_start(int style) {
  line_factor_ = style == 3 ? 1.65 : 1.0;
  if (on_screen_form()) return true;
  return printed(channel_->send_pending());
}

// Called once a level's trailer is printed, so that the trailer of the next level does not show a
// value that belonged to the inner group alone.
void Print::set_break_fields_to_asterisks(int level) {
  CommonState& st = *st_;
  const int f = st.break_spec(level, 1);
  if (f >= 1 && f <= st.field_count) st.field_value(f) = std::string(static_cast<std::size_t>(std::max<int>(st.field_attr(3, f), 0)), '*');
}

// w returns the width of the value behind the label; render_item() adds it to the label's length
// to move col_. The page, date and tally items are tested before the field number.
std::string Print::item_text(int i, int level, int range_end, int& w) {
  CommonState& st = *st_;
  const std::string& label = st.form_label(i);
  const int width = st.form_col(3, i);
  const int f = st.form_col(5, i);
  w = 0;
  if (i == layout_.page_item) {
    w = width;
    return label + right_aligned(std::to_string(page_), width);
  }
  if (i == layout_.date_item) {
    const Date d = host_->clock().today();
    char buf[16];
    if (label.size() < 10) std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", d.month, d.day, d.year % 100);
    else std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.month, d.day, d.year);
    return buf;
  }
  if (i == layout_.trailer_tally && f == 0) {
    w = width;
    return label + right_aligned(std::to_string(tally_), width);
  }
  std::string value;
  if (f >= 1 && f <= st.field_count) {
    w = width;
    if (class_[static_cast<std::size_t>(f)] != 0) {
      std::string text = st.field_value(f);
      // A trailer item shows the total of the level being printed. trailer_total_ tells
      // render_item() that an earlier trailer had a total, which is its condition for the grand
      // total's heading.
      if (st.form_col(7, i) == 3) {
        text = double_text(printed_total(f, level));
        if (range_end == layout_.trailer) trailer_total_ = true;
      }
      // A field narrower than 5 gives up one decimal per missing place: of 2 decimals, width 4
      // leaves 1 and width 3 none.
      const int d = std::max(0, field_decimals(st, f) - (w < 5 ? 5 - w : 0));
      // An asterisked field (the grand total's) is shown as it stands.
      value = text.find('*') != std::string::npos ? text.substr(0, static_cast<std::size_t>(w)) : number(text, w, d, f);
    } else {
      value = st.field_value(f).substr(0, static_cast<std::size_t>(std::max(w, 0)));
      while (!value.empty() && value.back() == ' ') value.pop_back();
      if (!value.empty() && static_cast<int>(value.size()) < w) w = static_cast<int>(value.size());
    }
  }
  std::string text = label + value;
  // Without a value, also for an item that has no field, the label's last character and a leading
  // dot become blanks. The length stays the same.
  if (value.empty() && !text.empty()) {
    text.back() = ' ';
    if (text[0] == '.') text[0] = ' ';
  }
  if (f >= 1 && f <= st.field_count && st.field_attr(attr::kKind, f) == 3 && st.screen_kind > 0) text.assign(text.size(), ' ');
  return text;
}

// Prints one item and moves line_ and col_ past it; false ends the report. An item above line_ is
// skipped, because the paper cannot go back, so the items of a range have to stand in rising row
// order.
bool Print::render_item(int i, int level, bool first_of_trailer) {
  CommonState& st = *st_;
  const int row = st.form_col(1, i), column = st.form_col(2, i);
  const int style = on_screen_form() ? 1 : st.form_col(6, i);
  // 1. The item's row.
  if (row < line_) return true;
  while (row > line_) {
    if (!form_line_end()) return false;
    ++line_;
  }
  // 2. A line start sets the pitch.
  if (col_ <= 1 && !form_line_start(style)) return false;
  // 3. The grand total's trailer.
  if (first_of_trailer && breaks_ > 0 && level == totals_.levels()) {
    if (trailer_total_) {
      if (!form_text(col_, " GRAND TOTAL:")) return false;
      col_ += 13;
    }
    no_clear_ = true;
  }
  // 4. The line width of the pitch.
  if (!on_screen_form()) channel_->set_width(static_cast<int>(std::lround(layout_.output_width * line_factor_)));
  // 5. The form end item.
  if (i == layout_.items && layout_.end != FormEnd::none) {
    // range_from_ tells a trailer pass from a header pass. Between the levels the form does not
    // end yet: line_ goes back to the row above the trailer (49 for one that starts at row 50), or
    // the next level's items would be skipped as already passed.
    const bool trailer = layout_.has_trailer() && range_from_ == layout_.after_detail();
    if (trailer && breaks_ > 0 && level != totals_.levels()) {
      if (!form_line_end()) return false;
      line_ = st.form_col(1, range_from_) - 1;
      return true;
    }
    if (layout_.end == FormEnd::page) {
      if (!form_new_page()) return false;
      line_ = 1;
      continued_ = false;
      // Only a form without detail and trailer counts its page here; the others count it in
      // form_break() or, on overflow, in form_loop().
      if (!layout_.has_detail() && !layout_.has_trailer()) ++page_;
      return true;
    }
    return form_line_end();
  }
  // 6. The text.
  int w = 0;
  const std::string text = item_text(i, level, range_end_, w);
  const int label_len = static_cast<int>(st.form_label(i).size());
  // 7. Printed in its style.
  if (style == 4 && !on_screen_form()) {
    if (last_item_row_ == row && col_ > 1 && !printed(channel_->line_end())) return false;
    const int saved = st.glyph_max_letters;
    // The letter limit of a wide form holds for this call alone and is put back before the result
    // is tested, so a failed print does not leave it changed.
    if (layout_.glyph_letters > 0) st.glyph_max_letters = static_cast<std::int16_t>(layout_.glyph_letters);
    const PrintResult r = channel_->glyph_letters(text, column);
    st.glyph_max_letters = static_cast<std::int16_t>(saved);
    if (!printed(r)) return false;
    // Later items on the rows that the letters cover now lie above line_ and are skipped.
    line_ += st.glyph_height;
    col_ = 1;
    last_item_row_ = row;
    return true;
  }
  last_item_row_ = row;
  if (style == 2 || style == 3) {
    const bool oki = st.printer_model == "OKI";
    const StyleCodes c = style_codes(style, oki);
    if (c.pending != 0) channel_->pending = c.pending;
    std::string out;
    if (column > col_) {
      if (style == 3) out += c.on;
      out += std::string(static_cast<std::size_t>(column - col_), ' ');
      if (style == 3) out += c.off;
    }
    out += c.on;
    out += text;
    if (!oki && !(style == 3 && line_factor_ > 1.0)) out += c.off;
    if (!printed(channel_->text(out))) return false;
    // Each character takes c.step columns: at a step of 2, ten characters from column 5 leave col_
    // at 25.
    col_ = column + static_cast<int>(std::lround((label_len + w) * c.step));
    return true;
  }
  if (!form_text(column, text)) return false;
  col_ = column + label_len + w;
  return true;
}

// Both range members must be set before the first item, since render_item() and item_text() read
// them to recognise the trailer.
bool Print::render_items(int from, int to, int level) {
  range_from_ = from;
  range_end_ = to;
  for (int i = from; i <= to; ++i) {
    if (stopped_) return false;
    if (!render_item(i, level, i == from && from > layout_.detail && from > layout_.header)) return false;
  }
  return true;
}

std::string Print::detail_value(int i, int width) const {
  const CommonState& st = *st_;
  const int f = st.form_col(5, i);
  if (is_numeric_field(st, f)) {
    const int d = std::max(0, field_decimals(st, f) - (width < 5 ? 5 - width : 0));
    return number(st.field_value(f), width, d, f);
  }
  return st.field_value(f).substr(0, static_cast<std::size_t>(width));
}

// Prints one record, building each row in a buffer so that items land by column whatever their
// order. Rows go on consecutive lines: items at rows 5 and 7 take two lines, as counted for
// form_room(). line_ ends on the last row and form_loop() steps past it.
bool Print::detail_lines() {
  CommonState& st = *st_;
  const int first = layout_.header + 1, last = layout_.detail;
  while (st.form_col(1, first) > line_) {
    if (!form_line_end()) return false;
    ++line_;
  }
  const int first_style = on_screen_form() ? 1 : st.form_col(6, first);
  if (!form_line_start(first_style)) return false;
  const int width = static_cast<int>(std::lround(layout_.output_width * line_factor_));
  int i = first;
  while (i <= last) {
    const int row = st.form_col(1, i);
    std::string buffer(static_cast<std::size_t>(width), ' ');
    const int row_style = on_screen_form() ? 1 : st.form_col(6, i);
    bool dropped = false;
    for (; i <= last && st.form_col(1, i) == row; ++i) {
      if (dropped) continue;
      const int w = st.form_col(3, i), f = st.form_col(5, i), column = std::max<int>(st.form_col(2, i), 1);
      const std::string& label = st.form_label(i);
      std::string piece;
      if (i == layout_.detail_tally) {
        piece = right_aligned(std::to_string(tally_), w);
      } else if (w == 0 && label.find("UNDER") != std::string::npos) {
        // The dashes replace the whole row so far, and items after this one are written over them.
        buffer.assign(buffer.size(), '-');
        continue;
      } else if (w == 0 || f < 1 || f > st.field_count) {
        continue;
      } else if (st.field_attr(attr::kKind, f) == 3 && st.screen_kind > 0) {
        continue;
      } else {
        piece = label + detail_value(i, w);
      }
      if (column - 1 + static_cast<int>(piece.size()) > width) {
        dropped = true;  // this item and the rest of the row would run past the line
        continue;
      }
      buffer.replace(static_cast<std::size_t>(column - 1), piece.size(), piece);
    }
    while (!buffer.empty() && buffer.back() == ' ') buffer.pop_back();
    if (on_screen_form()) {
      if (!form_text(1, buffer) || !form_line_end()) return false;
    } else if (row_style == 2 || row_style == 3) {
      const StyleCodes c = style_codes(row_style, st.printer_model == "OKI");
      // Allows for the two codes around the text; the usual width is back before the result is
      // tested.
      channel_->set_width(width + 2);
      const bool ok = printed(channel_->line(std::string(1, c.on) + buffer + std::string(1, c.off)));
      channel_->set_width(layout_.output_width);
      if (!ok) return false;
    } else {
      channel_->set_width(width);
      if (!printed(channel_->line(buffer))) return false;
    }
    col_ = 1;
    if (i <= last) ++line_;
  }
  return true;
}

// Runs in the count step only, so a record that moves to a new page is not added twice.
void Print::accumulate() {
  CommonState& st = *st_;
  for (int f = 1; f <= st.field_count; ++f) {
    if (st.field_attr(3, f) <= 0 || class_[static_cast<std::size_t>(f)] == 0 || st.field_attr(attr::kRecordPos, f) == -1) continue;
    totals_.add(f, text_value(st.field_value(f)));
  }
  totals_.count_record();
}

void Print::form_records() {
  CommonState& st = *st_;
  layout_ = form_layout(st);
  line_ = col_ = 1;
  tally_ = 0;
  continued_ = trailer_total_ = no_clear_ = false;
  line_factor_ = 1.0;
  last_item_row_ = 0;
  row_text_.clear();
  if (layout_.empty()) return;
  RecordSource source(*host_, *files_, st.return_code == 0, start_key_);
  if (!start_records(source)) return;
  if (on_screen_form()) {
    host_->screen().set_colour(7, 0);
    host_->screen().clear();
    screen_row_ = 1;
  } else {
    channel_->set_width(layout_.output_width);
  }
  if (!form_loop(source)) return;
  // The paper is left at the start of a line, so that the next copy or
  // print begins there.
  if (!on_screen_form() && col_ > 1 && !form_line_end()) return;
  // The last page of the screen form stays until the user goes on.
  if (on_screen_form()) {
    screen_row_ = st.bottom_row;
    screen_page_end();
  }
}

// A true return with got false means the records have run out, which is not a stop. The keyboard
// is polled before each read, so a key can end the report between two records.
bool Print::form_next(RecordSource& source, bool& got) {
  if (auto k = poll_print_key(*host_); k && ends_report(*k)) return stop(*k);
  const RecordSource::Got g = source.next();
  got = g == RecordSource::Got::record;
  if (g == RecordSource::Got::bad_data) return stop(print_key::kF3);
  if (g == RecordSource::Got::failed) return stop(print_key::kF2);
  if (got) ++processed_;
  return true;
}

// A trailer shows the last record of its group, which is known only after the next one is read, so
// a copy is kept. Field f sits at index f - 1.
void Print::keep_previous() {
  CommonState& st = *st_;
  previous_.resize(static_cast<std::size_t>(st.field_count));
  for (int f = 1; f <= st.field_count; ++f) previous_[static_cast<std::size_t>(f - 1)] = st.field_value(f);
}

// Works in steps with the record already read, so that the header can show its fields. The usual
// path is header, count, detail, next and back to count; a new form goes back to the header. No
// records at all print nothing.
bool Print::form_loop(RecordSource& source) {
  CommonState& st = *st_;
  bool got = false;
  if (!form_next(source, got) || !got) return !stopped_;
  // The first record supplies the break values, so it does not itself count as a change.
  if (breaks_ > 0)
    for (int k = 1; k <= breaks_; ++k) break_values_[static_cast<std::size_t>(k)] = part(k);
  keep_previous();
  const bool one_per_record = !layout_.has_detail() && !layout_.has_trailer();
  int form_rows = 1;
  for (int i = 1; i <= layout_.header; ++i) form_rows = std::max<int>(form_rows, st.form_col(1, i));
  enum class Step { header, count, detail, next };
  Step step = Step::header;
  for (;;) {
    if (stopped_) return false;
    switch (step) {
      case Step::header:
        // On the screen a form of its own per record (a label) is not split
        // over two pages: when it does not fit below, the page ends first.
        if (one_per_record && on_screen_form() && screen_row_ > 1 && screen_row_ + form_rows - 1 > st.bottom_row - 2 &&
            !form_screen_pause(true))
          return false;
        if (layout_.header > 0 && !render_items(1, layout_.header, 1)) return false;
        // A form per record keeps no totals or tally. A record continued on a new page was counted
        // before its overflow, so it goes straight to the detail.
        if (one_per_record) step = Step::next;
        else step = continued_ ? Step::detail : Step::count;
        break;
      case Step::count:
        if (on_screen_form() && screen_row_ >= st.bottom_row - 2 && !form_screen_pause(true)) return false;
        accumulate();
        ++tally_;
        step = layout_.has_detail() ? Step::detail : Step::next;
        break;
      case Step::detail: {
        int rows = 0;
        for (int i = layout_.header + 2; i <= layout_.detail; ++i)
          if (st.form_col(1, i) != st.form_col(1, i - 1)) ++rows;
        if (form_room(rows)) {
          if (!detail_lines()) return false;
          ++line_;
          step = Step::next;
          break;
        }
        // No room: the record goes to a new page, once.
        if (continued_) {
          // continued_ still set means the record did not fit below a fresh header either; without
          // the stop the loop would feed pages for ever.
          show_numbered("80-A RECORD OF FORM " + st.frm_name + " DOES NOT FIT ITS PAGE");
          return stop(print_key::kF2);
        }
        continued_ = true;
        col_ = 1;
        ++page_;
        const int next = layout_.after_detail();
        if (next == 0 || on_screen_form() || layout_.end != FormEnd::continuous) {
          line_ = 1;
          if (!form_new_page()) return false;
        } else {
          for (int n = st.form_col(1, next) - line_; n > 0; --n)
            if (!form_line_end()) return false;
          line_ = 1;
          for (int i = next; i <= layout_.items; ++i)
            if ((i == next || st.form_col(1, i) != st.form_col(1, i - 1)) && !form_line_end()) return false;
        }
        step = Step::header;
        break;
      }
      case Step::next: {
        continued_ = false;
        if (!form_next(source, got)) return false;
        if (one_per_record) {
          if (!got) return true;
          // With a bottom margin item, render_item() has already reset line_ and counted the page.
          if (layout_.end != FormEnd::page) {
            line_ = col_ = 1;
            ++page_;
            if (layout_.end == FormEnd::none && !form_line_end()) return false;
          }
          keep_previous();
          step = Step::header;
          break;
        }
        if (!got) return form_end();
        // The break comes before keep_previous(), which would overwrite the old record that the
        // trailers show.
        if (breaks_ > 0 && !form_break()) return false;
        keep_previous();
        step = new_form_ ? Step::header : Step::count;
        new_form_ = false;
        break;
      }
    }
  }
}

// Ends the groups from level 1 up to the changed level, inner trailers first. The previous record
// stands in the fields meanwhile; the new one waits in current and is put back at the end.
bool Print::form_break() {
  CommonState& st = *st_;
  const int level = changed_break_level();
  if (level == 0) return true;
  const std::vector<Text> current = show_previous_record();
  if (layout_.has_trailer()) {
    const int from = layout_.after_detail();
    for (int j = 1; j <= level; ++j) {
      if (!render_items(from, layout_.trailer, j)) return false;
      set_break_fields_to_asterisks(j);
    }
  }
  // A new form.
  line_ = col_ = 1;
  // With no level marked 1 in break_spec(k, 4), every break counts a page. Otherwise only a break
  // that finishes a marked level does: with level 2 marked, a change at level 1 prints the next
  // header on the same page.
  bool flagged = false, finished_flagged = false;
  for (int k = 1; k <= breaks_; ++k)
    if (st.break_spec(k, 4) == 1) {
      flagged = true;
      if (k <= level) finished_flagged = true;
    }
  bool ok = true;
  if (!flagged) {
    ++page_;
    ok = layout_.end == FormEnd::page ? form_new_page() : form_line_end();
  } else if (finished_flagged) {
    ++page_;
    ok = form_new_page();
  }
  for (int f = 1; f <= st.field_count; ++f) st.field_value(f) = current[static_cast<std::size_t>(f - 1)];
  // Cleared only after the trailers have used them; the totals of higher levels run on.
  totals_.clear_levels(level);
  // The new form starts with its header.
  line_ = col_ = 1;
  new_form_ = true;
  return ok;
}

// Closes every level after the last record, ending with the grand total. The fields first get the
// last record's values back, whatever the final read left in them.
bool Print::form_end() {
  CommonState& st = *st_;
  if (layout_.has_trailer()) {
    for (int f = 1; f <= st.field_count && static_cast<std::size_t>(f) <= previous_.size(); ++f)
      st.field_value(f) = previous_[static_cast<std::size_t>(f - 1)];
    const int from = layout_.after_detail();
    const int grand = totals_.levels();
    for (int j = 1; j <= grand; ++j) {
      if (j == grand) {
        // The grand total shows no record's values.
        for (int f = 1; f <= st.field_count; ++f)
          if (st.field_attr(3, f) > 0) st.field_value(f) = std::string(static_cast<std::size_t>(st.field_attr(3, f)), '*');
        // Without a form end item render_item() does not move line_ back, so it is set one row
        // above the trailer here; otherwise the grand total could be skipped as already passed.
        if (layout_.end == FormEnd::none) line_ = st.form_col(1, from) - 1;
      }
      if (!render_items(from, layout_.trailer, j)) return false;
      if (j < grand) set_break_fields_to_asterisks(j);
    }
  }
  if (layout_.end == FormEnd::none) {
    if (on_screen_form()) return true;  // the pause at the end follows
    return form_line_end();
  }
  return true;
}

}  // namespace zel
