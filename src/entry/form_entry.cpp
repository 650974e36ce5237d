// The form entry of one record: the walk over the view's fields in field
// order, with the keys that move between fields, the check of every typed
// value, and the values that statements give.

#include <algorithm>
#include <string>
#include <vector>

#include "entry/entry_session.h"
#include "shared/lookup/lookup_check.h"
#include "shared/screen/field_colour.h"
#include "shared/screen/help_viewer.h"
#include "shared/screen/line_editor.h"
#include "shared/screen/view_display.h"

namespace zel {
namespace {

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// A value as an input area shows it: its trailing blanks as "_".
std::string shown(std::string value, int len) {
  value.resize(static_cast<std::size_t>(len), ' ');
  for (auto i = value.size(); i > 0 && value[i - 1] == ' '; --i) value[i - 1] = '_';
  return value;
}

// The cells of one row, to be put back after a dialog has drawn over it.
std::vector<Cell> row_cells(const Screen& scr, int row) {
  std::vector<Cell> out;
  for (int c = 1; c <= scr.cols(); ++c) out.push_back(scr.at(row, c));
  return out;
}

void put_cells(Screen& scr, int row, const std::vector<Cell>& cells) {
  for (std::size_t i = 0; i < cells.size(); ++i)
    scr.put(row, static_cast<int>(i) + 1, std::string(1, static_cast<char>(cells[i].ch)), cells[i].colour);
}

}  // namespace

void EntrySession::print_area(int f, std::string_view text, bool blink) {
  Screen& scr = host.screen();
  if (blink) {
    scr.put(input_row(f), input_col(f), text, Colour{31, 0});
  } else {
    set_field_colour(host, f);
    scr.put(input_row(f), input_col(f), text, scr.colour());
  }
  scr.set_colour(7, 0);
}

bool EntrySession::skipped(int f) const {
  if (st.field_attr(attr::kRecordPos, f) == -1 || field_len(f) == 0) return true;
  if (upd.update_mode == 1 && st.field_selected(f) != 1) return true;
  return st.screen_kind > 0 && (st.field_attr(attr::kKind, f) == 3 || st.field_attr(attr::kKeyMark, f) != 2);
}

bool EntrySession::enterable(int f) const { return !skipped(f) && st.stmt_desc(3, 1, f) == 0; }

void EntrySession::keep_value(int f, const std::string& text, int n, bool record_change) {
  reached = std::max(reached, f);
  const int len = field_len(f);
  const auto size = static_cast<std::size_t>(len);
  std::string value(size, ' ');
  if (upd.update_mode != 1 || n == 0) {
    if (upd.update_mode != 1) value.replace(0, std::min<std::size_t>(static_cast<std::size_t>(n), size), text, 0, static_cast<std::size_t>(n));
    st.field_value(f) = value;
    return;
  }
  // An update merges the accepted text into the value; with record_change
  // each replaced character goes to the same place of the update pattern.
  value = st.field_value(f);
  value.resize(size, ' ');
  bool changed = false;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = i < static_cast<std::size_t>(n) && i < text.size() ? text[i] : ' ';
    if (value[i] == c) continue;
    value[i] = c;
    changed = true;
    if (record_change) {
      std::string& pattern = st.upd_value(f);
      if (pattern.size() != size) pattern.assign(size, '_');
      pattern[i] = c;
    }
  }
  const std::string& mask = st.field_mask(f);
  if (changed && record_change && mask.size() == 2 && is_numeric_class(st, mask[1])) st.upd_value(f) = value;
  st.field_value(f) = value;
}

FormEnd EntrySession::enter_record() {
  const bool adding_rec = upd.update_mode != 1;
  Screen& scr = host.screen();
  if (adding_rec)
    for (int f = 1; f <= st.field_count; ++f)
      if (field_len(f) > 0) st.field_value(f).assign(static_cast<std::size_t>(field_len(f)), ' ');
  st.key_shown_len = 0;
  reached = 0;
  first_enterable = 0;
  if (st.screen_kind > 0 && st.field_attr(attr::kKind, st.key_field) == 3) leave_without_task();

  const auto previous_enterable = [&](int f) {
    for (int g = f - 1; g >= std::max(first_enterable, 1); --g)
      if (enterable(g)) return g;
    return first_enterable > 0 ? std::min(first_enterable, f) : f;
  };

  int f = 1;
  bool redo = false;         // the field is entered again after a rejected value
  std::string rejected;      // the rejected input, offered again
  while (f <= st.field_count) {
    const int len = field_len(f);
    const auto size = static_cast<std::size_t>(len);
    const bool has_stmt = st.stmt_desc(3, 1, f) != 0;
    const bool carry = st.field_attr(attr::kCarry, f) > 0;
    std::string buffer;
    bool from_template = false;
    if (adding_rec && len > 0 && st.field_stmt(f).size() == size && !has_stmt && st.stmt_desc(3, 2, f) == 0 &&
        statement_keyword(st.field_stmt(f)) == Statement::kNone && !st.field_note(f).empty()) {
      buffer = st.field_note(f);
      from_template = true;
    }
    if (adding_rec && carry) buffer = st.field_note(f);

    if (skipped(f)) {
      redo = false;
      ++f;
      continue;
    }
    if (first_enterable == 0) first_enterable = f;
    const int row = input_row(f), col = input_col(f);

    if (redo) {
      buffer = rejected;
    } else {
      if (f <= reached || !adding_rec) buffer = shown(st.field_value(f), len);
      if (buffer.empty()) buffer.assign(size, '_');
      buffer.resize(size, '_');
      if (!adding_rec && buffer[0] == ' ' && buffer.find_first_not_of(" _") != std::string::npos) buffer[0] = '>';
      print_area(f, buffer);
    }

    int accepted_len = 0;
    std::string accepted;
    bool typed = true;
    if (has_stmt) {
      const AssignedValue a = assigned_value(f);
      if (a.how == Assigned::value) {
        print_area(f, a.value, a.error);
        accepted = a.value;
        accepted_len = len;
        typed = false;
      } else if (a.how == Assigned::kept) {
        accepted = st.field_value(f);
        accepted_len = len;
        typed = false;
      }
    }

    // Set when the user leaves the field as it was shown: a value the
    // field already held is then kept as it stands, not as the check
    // would rewrite it (translated to capitals, for one).
    bool untouched = false;
    bool ending = false;  // End: this field is checked, the rest passed
    bool pattern_left = false;  // End on a template left as offered
    if (typed) {
      const std::string shown_buffer = buffer;
      scr.locate(row, col);
      set_field_colour(host, f);
      key_code = line_edit(host, buffer, col, col + len - 1);
      scr.set_colour(7, 0);
      const bool was_redo = redo;
      redo = false;
      untouched = !was_redo && buffer == shown_buffer && (f <= reached || !adding_rec);
      switch (key_code) {
        case key_code::kF1: return FormEnd::abandoned;
        case key_code::kF2:
        case key_code::kF3: end();
        case key_code::kHelp:
          if (st.help_available > 0) {
            // The status line (the running activity's banner) and the
            // menu line with its echoed choice come back as they were.
            const std::vector<Cell> status = row_cells(scr, st.msg_row - 1);
            const std::vector<Cell> echo = row_cells(scr, menu.row);
            show_help(host, form_help);
            display_record(host);
            if (after_help) {
              after_help();
            } else {
              menu = show_menu(host, 13, 0);
              put_cells(scr, st.msg_row - 1, status);
              put_cells(scr, menu.row, echo);
            }
            f = previous_enterable(f);
          }
          continue;
        case key_code::kF5: continue;
        case key_code::kHome: f = 1; continue;
        case key_code::kNotePad: note_pad(host, key_code::kNotePad); continue;
        case key_code::kUp:
          if (adding_rec && was_redo) st.field_value(f).assign(size, ' ');
          if (adding_rec && !carry) print_area(f, shown(st.field_value(f), len));
          f = previous_enterable(f);
          continue;
        case key_code::kDown:
          if (adding_rec && (was_redo || (!carry && f > reached))) {
            st.field_value(f).assign(size, ' ');
          } else if (adding_rec && carry && f > reached && !st.field_note(f).empty()) {
            // The carried value the area offers is the field's value.
            st.field_value(f) = st.field_note(f);
            st.field_value(f).resize(size, ' ');
          }
          print_area(f, shown(st.field_value(f), len));
          if (!is_indexed(f)) {
            ++f;
            continue;
          }
          break;
        case key_code::kEnd:
          if (adding_rec && reached == 0) continue;
          // What the area shows is checked and kept as after Enter, so that
          // a carried or typed value on the screen is the one stored.
          ending = true;
          break;
        case key_code::kOrdinary:
        case key_code::kRight:
        case key_code::kF6:
        case key_code::kEnter: break;
        default: continue;
      }

      // Checking the typed value.
      const auto last = buffer.find_last_not_of("_ ");
      const std::size_t n0 = last == std::string::npos ? 0 : last + 1;
      // A template left as offered is a pattern, not a value: End passes
      // it by as a field with nothing typed.
      pattern_left = ending && from_template && buffer == shown_buffer;
      if (n0 == 0 || pattern_left) {
        if (is_indexed(f)) {
          st.field_value(f).assign(size, ' ');
          continue;
        }
      } else {
        std::string text = buffer.substr(0, n0);
        std::replace(text.begin(), text.end(), '_', ' ');
        text.resize(size, '_');
        CheckInput in;
        in.row = row;
        in.column = col;
        in.key_code = key_code;
        in.adding = adding_rec;
        in.lookup = [this, adding_rec](Host& h, int g, std::string_view key) {
          return check_lookup_at_entry(h, g, key, EntryWalk{reached, adding_rec});
        };
        const CheckResult r = check_field(host, f, text, in);
        if (r.redo != 0) {
          rejected = r.buffer;
          redo = true;
          continue;
        }
        accepted = r.buffer;
        accepted_len = r.length;
      }
    }

    if (untouched) {
      st.field_value(f).resize(size, ' ');
      reached = std::max(reached, f);
    } else {
      keep_value(f, accepted, accepted_len, typed && !has_stmt && upd.rebuild_entry != 1);
    }
    if (f == st.key_field) st.key_shown_len = static_cast<std::int16_t>(accepted_len);
    if (!pattern_left && (from_template || (adding_rec && carry))) st.field_note(f) = st.field_value(f);
    if (ending) {
      // The fields not reached yet: blanks, or the carried value they
      // offer when adding; the walk stops at an indexed field still empty.
      const int from = reached;
      int stop = 0;
      for (int g = f + 1; g <= st.field_count && stop == 0; ++g) {
        const bool carried = st.field_attr(attr::kCarry, g) > 0 && !st.field_note(g).empty();
        if (adding_rec && g > from && field_len(g) > 0) {
          std::string v = carried ? st.field_note(g) : std::string();
          v.resize(static_cast<std::size_t>(field_len(g)), ' ');
          st.field_value(g) = v;
        }
        if (!skipped(g) && is_indexed(g) && blank(st.field_value(g))) stop = g;
      }
      if (stop == 0) return FormEnd::done;
      f = stop;
      continue;
    }
    ++f;
  }
  return FormEnd::done;
}

}  // namespace zel
