// The list report: the page header, the detail lines, the break check at up
// to five levels, the totals lines of every level and the grand total, and
// the page logic of the screen and the printer.

#include <algorithm>
#include <cmath>

#include "print/print_keys.h"
#include "print/print_program.h"
#include "shared/views/record_source.h"
#include "shared/eval/compute_eval.h"
#include "shared/state/convert.h"
#include "shared/screen/line_editor.h"
#include "shared/eval/number_format.h"
#include "shared/screen/view_display.h"

namespace zel {
namespace {

// The result is exactly width characters: longer text is cut, shorter text is filled with blanks,
// and a width of zero or less gives an empty string.
std::string fit(std::string_view s, int width) {
  std::string out(s.substr(0, std::min<std::size_t>(s.size(), static_cast<std::size_t>(std::max(width, 0)))));
  out.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
  return out;
}

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string ltrim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a);
}

// Places text into a line at a 1-based position.
void place(std::string& line, int pos, const std::string& text) {
  // A position below 1 counts as 1. The line grows when the text passes its end, so the replace
  // stays inside it; a caller that has to keep to limit_ checks that itself.
  const std::size_t at = static_cast<std::size_t>(std::max(pos, 1) - 1);
  if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
  line.replace(at, text.size(), text);
}

}  // namespace

// A value that does not fit the width is shown in exponent form and then gets no thousands
// separators.
std::string Print::number(const std::string& text, int width, int decimals, int field) const {
  const FormattedNumber r = format_number(text, width, decimals);
  if (r.overflow) return exponent_form(text, width);
  return thousands_separators(*st_, r.text, field);
}

// Cuts the key of a break level out of the record now in the field values, so a caller that wants
// the key of an earlier group must put that record back first. With start 3 and length 2, "AB1234"
// gives "12".
std::string Print::part(int level) const {
  const CommonState& st = *st_;
  const int f = st.break_spec(level, 1);
  const int start = std::max<int>(st.break_spec(level, 2), 1);
  const int len = st.break_spec(level, 3) > 0 ? st.break_spec(level, 3) : st.field_attr(3, f);
  const Text& v = st.field_value(f);
  // A start beyond the end of the value is held at its end, so that substr cannot throw; the key
  // is then made of blanks.
  const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(start - 1), v.size());
  return prepare_for_storage(st, fit(std::string_view(v).substr(at), len));
}

std::string Print::heading_name(int field, bool keep_colon_blank) const {
  std::string h = rtrim(st_->field_heading(field));
  if (const std::size_t c = h.find(':'); c != std::string::npos) h[c] = ' ';
  return keep_colon_blank ? h : rtrim(h);
}

// Must run before the first page_header(), which prints heading_. The columns chosen here also
// decide which values list_record() prints and which totals a summary list shows.
void Print::make_layout() {
  CommonState& st = *st_;
  key_col_ = 0;
  if (type_ == 3) {
    // In a summary list, totalled fields narrower than 9 are widened to 9 if their print width
    // still equals field_attr(3, f), because a sum needs more digits than its items. A width set
    // differently is kept.
    for (int f = 1; f <= st.field_count; ++f)
      if (st.field_selected(f) == 1 && class_[static_cast<std::size_t>(f)] != 0 && st.field_width(f) == st.field_attr(3, f) &&
          st.field_width(f) < 9)
        st.field_width(f) = 9;
    int longest = 0;
    for (int k = 1; k <= breaks_; ++k) {
      const int len = st.break_spec(k, 3) > 0 ? st.break_spec(k, 3) : st.field_attr(3, st.break_spec(k, 1));
      longest = std::max(longest, len);
    }
    // The keys stand at the left with two blanks after them: a longest key of 10 gives 12, so the
    // totals start in column 13.
    key_col_ = longest + 2;
    // totals_lines() cuts the label to key_col_ - 1 characters. Below 7 at most "GRAND" would be
    // left, so blanks are used.
    if (key_col_ < 7) grand_label_ = std::string(14, ' ');
    label_width_ = key_col_;
  }
  heading_ = std::string(static_cast<std::size_t>(key_col_), ' ');
  columns_.clear();
  for (int f = 1; f <= st.field_count; ++f) {
    if (st.field_selected(f) != 1 || st.field_attr(3, f) <= 0) continue;
    if (type_ == 3 && class_[static_cast<std::size_t>(f)] == 0) continue;
    const int w = std::max<int>(st.field_width(f), 1);
    const Text& h = st.field_heading(f);
    // Either way the piece is w + 1 characters, the width of a value and the blank that
    // list_record() puts after it, which keeps headings above their columns.
    const std::string piece = static_cast<int>(h.size()) > w ? h.substr(0, static_cast<std::size_t>(w)) + " " : fit(h, w + 1);
    std::string next = heading_ + piece;
    if (const std::size_t c = next.find(':'); c != std::string::npos) next[c] = ' ';
    // The first column that passes the limit ends the layout; a narrower one after it is not
    // tried, so the printed columns have no gaps in their order.
    if (static_cast<int>(next.size()) > limit_) break;
    heading_ = next;
    columns_.push_back(f);
  }
}

// Turns a channel result into the true or false that the callers pass up. A refused paper prompt
// ends the report with F3, a device error with a message and F2; run() makes no more copies after
// either key.
bool Print::printed(PrintResult r) {
  if (r == PrintResult::ok) return true;
  if (r == PrintResult::stopped) return stop(print_key::kF3);
  show_numbered(printer_unavailable() + " (" + describe(channel_->error()) + ")");
  return stop(print_key::kF2);
}

bool Print::page_header() {
  CommonState& st = *st_;
  std::string title;
  {
    const Text& t = st.field_stmt(st.max_fields + 1);
    // The title is the text before the first underscore, so the position found is also its length.
    // With limit_ 80 and 20 characters, the indent is 30.
    const std::size_t us = t.find('_');
    if (us != std::string::npos && us >= 2) {
      const int indent = static_cast<int>(std::lround((limit_ - static_cast<double>(us)) / 2.0));
      if (indent > 0) title = std::string(static_cast<std::size_t>(indent), ' ') + t.substr(0, us);
    }
  }
  const std::string date = host_->clock().today_text();
  if (!on_printer()) {
    Screen& scr = host_->screen();
    scr.set_colour(7, 0);
    scr.clear();
    screen_row_ = 1;
    for (const std::string* l : std::initializer_list<const std::string*>{&date, &title, &heading_}) {
      // A missing title takes no row, so the heading moves up to row 2.
      if (l == &title && title.empty()) continue;
      scr.put(screen_row_, 1, l->substr(0, static_cast<std::size_t>(st.scr_width)), Colour{7, 0});
      viewer_->capture(screen_row_, *l);
      ++screen_row_;
    }
    ++screen_row_;
    return true;
  }
  PrintResult r = channel_->line(date);
  if (r == PrintResult::ok && !title.empty()) r = channel_->line(title);
  if (r == PrintResult::ok) r = channel_->line(heading_);
  if (r == PrintResult::ok) r = channel_->line(std::string(static_cast<std::size_t>(limit_), '='));
  if (r == PrintResult::ok) r = channel_->line_end();
  if (r == PrintResult::stopped) return stop(print_key::kF3);
  // switch_to_screen() changes the destination first, so the call below takes the screen branch.
  // It also returns true, which is why output_line() must ask again where the line goes.
  if (r == PrintResult::failed) {
    // The list goes on on the screen.
    show_numbered(printer_unavailable() + " (" + describe(channel_->error()) + ")");
    switch_to_screen();
    return page_header();
  }
  // The count restarts at the same value with or without a title line; later lines are added to it
  // and compared with print_page_lines.
  printed_lines_ = 6;
  return true;
}

// False means that the user ended the report. With capture on, the viewer handles the full page
// and a key other than 0 ends the list; without it, the key read here is judged by ends_report().
bool Print::screen_page_end() {
  CommonState& st = *st_;
  if (viewer_->on()) {
    const int k = viewer_->page_full();
    if (k != 0) return stop(k);
  } else {
    Screen& scr = host_->screen();
    scr.put(st.title_row, st.win_col, "PRESS ANY KEY TO PROCEED", Colour{15, 0});
    const int k = read_print_key(*host_);
    if (ends_report(k)) return stop(k);
  }
  return true;
}

bool Print::screen_rows(const std::string& line) {
  CommonState& st = *st_;
  Screen& scr = host_->screen();
  const std::size_t w = static_cast<std::size_t>(std::max<int>(st.scr_width, 1));
  // An empty row that would end the page is left out: the page ends with
  // the next line that has something to show.
  if (line.empty() && screen_row_ + 1 >= st.bottom_row - 2) return true;
  std::size_t at = 0;
  // The test comes last so that an empty line still takes a row. At a screen width of 80, a line
  // of 100 characters fills rows of 80 and 20.
  do {
    const std::string chunk = line.substr(at, std::min(w, line.size() - at));
    scr.put(screen_row_, 1, chunk, Colour{7, 0});
    viewer_->capture(screen_row_, chunk);
    ++screen_row_;
    at += w;
  } while (at < line.size());
  // The page is checked after the whole line, so the rows of a wrapped line are not parted by the
  // prompt. The next header is drawn at once.
  if (screen_row_ >= st.bottom_row - 2) {
    if (!screen_page_end()) return false;
    return page_header();
  }
  return true;
}

bool Print::output_line(const std::string& text) {
  const std::string line = rtrim(text);
  if (!on_printer()) return screen_rows(line);
  // The channel wraps a line longer than limit_, so it counts as two. A line of exactly limit_
  // characters counts as one, because the wrap then serves as its line end.
  const int n = static_cast<int>(line.size()) > limit_ ? 2 : 1;
  if (printed_lines_ + n > st_->print_page_lines) {
    if (!printed(channel_->form_feed())) return false;
    ++page_;
    if (!page_header()) return false;
    // The header may have moved the list to the screen; the line that opened the new page must
    // follow it there.
    if (!on_printer()) return screen_rows(line);
  }
  if (!printed(channel_->line(line))) return false;
  printed_lines_ += n;
  return true;
}

// Totals are printed only when the source reaches its end. Each other way out leaves through
// stop() or a false result, so a broken-off list shows no grand total.
void Print::list_records() {
  CommonState& st = *st_;
  RecordSource source(*host_, *files_, st.return_code == 0, start_key_);
  if (!start_records(source)) return;
  make_layout();
  if (!page_header()) return;
  for (;;) {
    if (auto k = poll_print_key(*host_); k && ends_report(*k)) {
      stop(*k);
      return;
    }
    const RecordSource::Got got = source.next();
    if (got == RecordSource::Got::end) break;
    if (got == RecordSource::Got::bad_data) {
      // The key chosen here steers hand_over(): F3 can lead on to ZELMEND, while F2 does not.
      stop(print_key::kF3);
      return;
    }
    if (got == RecordSource::Got::failed) {
      stop(print_key::kF2);
      return;
    }
    if (!list_record()) return;
  }
  end_of_list();
}

int Print::changed_break_level() {
  // The search goes from the highest level down because a change at one level also closes the
  // groups below it. If levels 1 and 3 both changed, the result is 3 and all three keys are
  // renewed, so a second call for the same record gives 0.
  for (int k = breaks_; k >= 1; --k) {
    if (part(k) == break_values_[static_cast<std::size_t>(k)]) continue;
    for (int j = 1; j <= k; ++j) break_values_[static_cast<std::size_t>(j)] = part(j);
    return k;
  }
  return 0;
}

// Totals are printed after the next record has been read, but their keys must be those of the
// group that ended. This puts the last listed record back into the field values and returns the
// new one, which the caller must restore.
std::vector<Text> Print::show_previous_record() {
  CommonState& st = *st_;
  std::vector<Text> current(static_cast<std::size_t>(st.field_count));
  for (int f = 1; f <= st.field_count; ++f) {
    current[static_cast<std::size_t>(f - 1)] = st.field_value(f);
    st.field_value(f) = previous_[static_cast<std::size_t>(f - 1)];
  }
  return current;
}

bool Print::break_check() {
  CommonState& st = *st_;
  if (breaks_ == 0) return true;
  // The first record has no group before it, so its keys are only stored for later comparison.
  if (first_record_) {
    for (int k = 1; k <= breaks_; ++k) break_values_[static_cast<std::size_t>(k)] = part(k);
    return true;
  }
  const int level = changed_break_level();
  if (level == 0) return true;
  const std::vector<Text> current = show_previous_record();
  // The totals are cleared only after their lines are out, and the new record is restored even
  // when output failed.
  const bool ok = totals_lines(level, false);
  totals_.clear_levels(level);
  for (int f = 1; f <= st.field_count; ++f) st.field_value(f) = current[static_cast<std::size_t>(f - 1)];
  return ok;
}

bool Print::list_record() {
  CommonState& st = *st_;
  // The break check must come before the sums below, or the first record of a new group would be
  // added to the totals of the old one.
  if (!break_check()) return false;
  first_record_ = false;
  previous_.resize(static_cast<std::size_t>(st.field_count));
  for (int f = 1; f <= st.field_count; ++f) previous_[static_cast<std::size_t>(f - 1)] = st.field_value(f);
  // Accumulate.
  bool counted = false;
  for (int f = 1; f <= st.field_count; ++f) {
    // Fields that are not selected are added too, since a computed total may need their sums.
    if (st.field_attr(3, f) <= 0 || class_[static_cast<std::size_t>(f)] == 0 || st.field_attr(attr::kRecordPos, f) == -1) continue;
    totals_.add(f, text_value(st.field_value(f)));
    counted = true;
  }
  // This count is the divisor of the averages. It also goes up when nothing was added but a
  // selected field has a total, such as one computed from other totals.
  if (counted || any_totalled_) totals_.count_record();
  ++processed_;
  if (type_ == 3) return true;
  std::string line;
  for (int f : columns_) {
    const int w = std::max<int>(st.field_width(f), 1);
    const std::string v = is_numeric_field(st, f) ? number(st.field_value(f), w, field_decimals(st, f), f) : fit(st.field_value(f), w);
    if (static_cast<int>(line.size() + v.size() + 1) > limit_) break;
    line += v + " ";
  }
  return output_line(line);
}

// Works out the value to print and stores it back through the reference. It may be called once for
// a field and level before that level is cleared: a second call would divide an average again.
double Print::printed_total(int f, int level) {
  CommonState& st = *st_;
  double& t = totals_.at(f, level);
  if (class_[static_cast<std::size_t>(f)] == 2) {
    const int n = st.stmt_desc(3, 1, f) - 1000;
    if (st.out_kind != 0 || n < 1) {
      t = 0;
    } else {
      // The formula is applied to the totals of this level instead of adding up its results per
      // record. Fields already printed at this level supply their printed value, averages
      // included.
      const ComputeValue v = evaluate_compute(st, n, f, host_->clock().today(), [&](int g) {
        return g >= 1 && g <= st.field_count ? totals_.at(g, level) : 0.0;
      });
      t = v.error ? 0 : v.value;
    }
  }
  if (averaged_kind(st.field_attr(attr::kStmtKind, f))) {
    // A total of 30 over 4 records gives 7.5; without records the average is 0.
    const double c = totals_.count(level);
    t = c > 0 ? t / c : 0;
  }
  return t;
}

// Prints levels 1 to k, the innermost group first. A break passes the level that changed; the end
// of the list passes the highest level, which closes the open groups before the grand total.
bool Print::totals_lines(int k, bool at_end) {
  CommonState& st = *st_;
  const int grand = totals_.levels();
  const std::string dashes(static_cast<std::size_t>(limit_), '-');
  if (type_ == 2) {
    if (!output_line(dashes)) return false;
  } else {
    for (int j = 1; j <= k; ++j) {
      const bool is_grand = j == grand;
      // The lines of one level are made first, so that they stay together on a page.
      std::vector<std::string> out;
      // The innermost groups of a summary list are its normal rows, so no rule is drawn between
      // them.
      if (!(type_ == 3 && j == 1)) out.push_back(dashes);
      std::string line(static_cast<std::size_t>(limit_), ' ');
      int pos = 1;
      if (is_grand) {
        place(line, 1, grand_label_.substr(0, static_cast<std::size_t>(std::max(label_width_ - 1, 0))));
        pos = label_width_ + 1;
      } else if (type_ == 3) {
        place(line, 1, part(j));
        pos = label_width_ + 1;
      } else {
        const std::string name = heading_name(st.break_spec(j, 1), true);
        const std::string p = part(j);
        place(line, 1, "TOTAL=>" + name + p);
        // "TOTAL=>" takes 7 columns. With a name of 4 and a key of 3 the text ends in column 14,
        // and the first item starts in column 16.
        pos = static_cast<int>(name.size() + p.size()) + 9;
      }
      // A summary list totals its columns; the others every selected totalled field.
      std::vector<int> fields = columns_;
      if (type_ != 3) {
        // Not taken from columns_, so a field that found no room in the detail line still gets its
        // total.
        fields.clear();
        for (int f = 1; f <= st.field_count; ++f)
          if (st.field_selected(f) == 1 && st.field_attr(3, f) > 0) fields.push_back(f);
      }
      for (int f : fields) {
        if (class_[static_cast<std::size_t>(f)] == 0) continue;
        const double t = printed_total(f, j);
        const std::string text = double_text(t);
        const int d = field_decimals(st, f);
        if (type_ == 3) {
          const std::string v = number(text, std::max<int>(st.field_width(f), 1), d, f) + " ";
          if (pos - 1 + static_cast<int>(v.size()) > limit_) break;
          place(line, pos, v);
          pos += static_cast<int>(v.size());
          continue;
        }
        // The extra 5 leaves room for decimals and separators; ltrim() then removes what was not
        // used.
        const int w = std::min(static_cast<int>(text.size()) + 5, 16);
        const std::string v = ltrim(number(text, w, d, f));
        const std::string item = heading_name(f, false) + (averaged_kind(st.field_attr(attr::kStmtKind, f)) ? "(AVE)" : "") + "=" + v;
        const int width = static_cast<int>(item.size()) + 2;
        // With limit_ 80, an item of width 14 at position 70 would end at 83 and moves to a new
        // line. The test on 9 keeps an item too wide for any line from starting one continuation
        // after another.
        if (pos - 1 + width > limit_ && pos > 9) {
          out.push_back(line);
          line.assign(static_cast<std::size_t>(limit_), ' ');
          pos = 9;
        }
        place(line, pos, item);
        pos += width;
      }
      out.push_back(line);
      // The whole block is measured before its first line: with 59 of 60 lines used, a rule and
      // its totals line both go to the next page.
      if (on_printer() && printed_lines_ + static_cast<int>(out.size()) > st.print_page_lines) {
        if (!printed(channel_->form_feed())) return false;
        ++page_;
        if (!page_header()) return false;
      }
      for (const std::string& l : out)
        if (!output_line(l)) return false;
    }
  }
  // After the levels.
  bool new_page = false;
  // One level among those that broke is enough to ask for a new page. At the end of the list no
  // group follows, so none is asked for.
  if (!at_end)
    for (int j = 1; j <= std::min(k, breaks_); ++j)
      if (st.break_spec(j, 4) == 1) new_page = true;
  if (type_ == 3) {
    if ((k > 1 || at_end) && !output_line(std::string(static_cast<std::size_t>(st.scr_width), '='))) return false;
  } else if (type_ == 1) {
    if (!on_printer()) {
      if (!output_line("") || !output_line("")) return false;
    } else {
      // The two blank lines only separate groups on the same page, so they are left out when the
      // page ends here anyway.
      const bool full = printed_lines_ + 2 > st.print_page_lines;
      if (!full && !new_page) {
        if (!printed(channel_->line_end()) || !printed(channel_->line_end())) return false;
        printed_lines_ += 2;
      }
    }
  }
  if (on_printer() && new_page) {
    if (!printed(channel_->form_feed())) return false;
    ++page_;
    return page_header();
  }
  return true;
}

bool Print::end_of_list() {
  CommonState& st = *st_;
  // An empty list has no groups to total.
  if ((type_ == 1 || type_ == 3) && processed_ > 0 && !totals_lines(totals_.levels(), true)) return false;
  const std::string done = std::to_string(processed_) + " RECORDS PROCESSED";
  if (on_printer()) {
    // Two lines are needed, a blank one and the count.
    if (printed_lines_ + 2 > st.print_page_lines) {
      if (!printed(channel_->form_feed()) || !page_header()) return false;
    }
    if (!on_printer()) return end_of_list();
    return printed(channel_->line_end()) && printed(channel_->line(done)) && printed(channel_->form_feed());
  }
  Screen& scr = host_->screen();
  // The count has a fixed row of its own, so it does not move screen_row_ or start a page.
  scr.put(st.msg_row + 2, 1, done, Colour{7, 0});
  viewer_->capture(st.msg_row + 2, done);
  if (viewer_->on()) {
    const int k = viewer_->page_full();
    return k != 0 ? stop(k) : true;
  }
  // Without capture (or after it was turned off): wait for a key.
  scr.put(st.title_row, st.win_col, "PRESS ANY KEY TO PROCEED", Colour{15, 0});
  const int k = read_print_key(*host_);
  if (ends_report(k)) return stop(k);
  return true;
}

}  // namespace zel
