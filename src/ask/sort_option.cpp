// The sort option: the sort keys (whole fields or a part of one, ascending
// or descending) and the break fields, with a new page or without. On every
// way out the keys are finished: the total key length is computed and
// checked, and the break rows get the start and length of their keys.

#include <cstdlib>
#include <string>

#include "ask/ask_program.h"
#include "ask/sort_keys.h"
#include "shared/state/convert.h"
#include "shared/screen/help_viewer.h"
#include "shared/screen/line_editor.h"
#include "shared/state/screen_frame.h"
#include "shared/screen/view_display.h"

namespace zel {

namespace {
constexpr const char* kSortTopic = "2.05";
constexpr Colour kReverse{0, 7};
}  // namespace

void Ask::sort_status() { status_banner(" SORT OPTION ", 33); }

int Ask::sort_option() {
  CommonState& st = *st_;
  for (;;) {
    sort_status();
    if (count_keys(st) == 0) {
      st.sort_key_len = 0;
      st.break_count = 0;
    }
    int current = 0;  // the field whose key the items change
    active_note(0);
    bool restart = false;
    while (!restart) {
      Answer a = menu({9, 15, 10, 32, 25, 12, 38, 78}, 1, kSortTopic, {}, [&] {
        redraw_view();
        sort_status();
        current = 0;
      });
      int pos = a.position;
      if (a.key == key_code::kF1) pos = 6;
      if (a.key == key_code::kF2 || a.key == key_code::kF3) {
        if (!finish_sort()) break;
        return a.key;
      }
      if (current > 0 && pos >= 1 && pos <= 6) {
        const std::string code = "(" + st.text_table(1, st.menu_items(pos)) + ")";
        host_->screen().put(st.msg_row - 1, st.win_col + 14, code, kReverse);
      }
      if (current > 0 && pos >= 1 && pos <= 5) {
        const int k = key_of(st, current);
        switch (pos) {
          case 1:
          case 2: {
            const int want = pos == 1 ? current : -current;
            if (st.sort_spec(k, 1) != want) {
              st.sort_spec(k, 1) = static_cast<std::int16_t>(want);
              st.sort_done = 0;
            }
            break;
          }
          case 3:
          case 4:
            set_break(current, pos - 3);
            break;
          default: {
            const int key = key_part(current, k);
            if (key == key_code::kHelp) {
              restart = true;
              break;
            }
            if (key == 0) break;
            // F1, F2 and F3 finish the keys.
            if (!finish_sort()) {
              restart = true;
              break;
            }
            if (key != key_code::kF1) return key;
            sort_status();
            active_note(current);
          }
        }
        continue;
      }
      switch (pos) {
        case 6:
          clear_sort_keys(st);
          restart = true;
          break;
        case 7:
          show_sort_order();
          restart = true;
          break;
        case 8:
          if (!finish_sort()) {
            restart = true;
            break;
          }
          return key_code::kF1;
        default: {
          if (pos == 0 && answer_text(a.typed).empty()) break;  // nothing typed: ask again
          const int f = pos == 0 ? answer_number(a.typed) : -1;
          if (pos != 0) {
            show_message(*host_, "39-FIELD NUMBER WAS NOT SPECIFIED");
          } else if (f < 1 || f > st.field_count || !usable(f)) {
            show_message(*host_, "39-" + answer_text(a.typed) + " IS INCORRECT");
          } else if (make_key(f)) {
            current = f;
          } else {
            show_message(*host_, "39-" + answer_text(a.typed) + " IS INCORRECT");
          }
          active_note(current);
        }
      }
    }
  }
}

// Field f becomes the current field: its key turns ascending again, or a
// new key on the whole field is appended. False when every key row is used.
bool Ask::make_key(int f) {
  CommonState& st = *st_;
  int k = key_of(st, f);
  if (k > 0) {
    if (st.sort_spec(k, 1) != f) {
      st.sort_spec(k, 1) = static_cast<std::int16_t>(f);
      st.sort_done = 0;
    }
    return true;
  }
  k = count_keys(st) + 1;
  if (k > key_rows(st)) return false;
  st.sort_spec(k, 1) = static_cast<std::int16_t>(f);
  st.sort_spec(k, 2) = 1;
  st.sort_spec(k, 3) = st.field_attr(attr::kLength, f);
  if (k < st.sort_spec.upper(0)) st.sort_spec(k + 1, 1) = 0;
  st.sort_done = 0;
  return true;
}

// A break on field f (page 1: a new page at each change). A field that
// already breaks only takes the page mark; a new one becomes the innermost
// break, as long as there is a free row.
void Ask::set_break(int f, int page) {
  CommonState& st = *st_;
  const int r = break_of(st, f);
  if (r > 0) {
    if (st.break_spec(r, 4) != page) st.sort_done = 0;
    st.break_spec(r, 4) = static_cast<std::int16_t>(page);
    return;
  }
  const int limit = std::min<int>(st.max_breaks, st.break_spec.upper(0));
  if (st.break_count >= limit) return;
  for (int row = st.break_count; row >= 1; --row)
    for (int j = 1; j <= 4; ++j) st.break_spec(row + 1, j) = st.break_spec(row, j);
  st.break_spec(1, 1) = static_cast<std::int16_t>(f);
  st.break_spec(1, 2) = 0;
  st.break_spec(1, 3) = 0;
  st.break_spec(1, 4) = static_cast<std::int16_t>(page);
  ++st.break_count;
  st.sort_done = 0;
}

// The start position and length of key k on field f. Returns 0 when both
// were taken, F1, F2 or F3 when the user ended the dialog with them, and the
// help key after help was shown.
int Ask::key_part(int f, int k) {
  CommonState& st = *st_;
  Screen& scr = host_->screen();
  const int len = st.field_attr(attr::kLength, f);
  // Reads one number into a two-character area that shows `value`; the
  // key that ended it, or 0 when a number (or its absence) was taken.
  auto ask = [&](int row, int col, const char* prompt, int value, std::string& typed) {
    for (;;) {
      scr.set_colour(15, 0);
      scr.locate(row, col);
      scr.print(prompt);
      const int first = scr.col();
      std::string buffer = value > 0 && value < 100 ? std::to_string(value) : std::string();
      buffer.resize(2, '_');
      scr.print(buffer);
      scr.locate(row, first);
      const int key = line_edit(*host_, buffer, first, first + 1);
      scr.set_colour(7, 0);
      if (key == key_code::kF1 || key == key_code::kF2 || key == key_code::kF3) return key;
      if (key == key_code::kHelp) {
        if (st.help_available <= 0) continue;
        show_help(*host_, kSortTopic);
        return key;
      }
      if (key == key_code::kNotePad) {
        note_pad(*host_, key_code::kNotePad);
        continue;
      }
      if (key != key_code::kOrdinary && key != key_code::kEnter && key != key_code::kF6) continue;
      typed = buffer;
      return 0;
    }
  };
  // After help the view is drawn again and the keys are finished.
  auto ended = [&](int key) {
    if (key == key_code::kHelp) {
      redraw_view();
      finish_sort();
    }
    return key;
  };
  for (;;) {
    clear_message_area(*host_);
    std::string typed;
    int key = ask(st.msg_row, st.win_col, "ENTER FIELD_STARTING_POSITION =>", st.sort_spec(k, 2), typed);
    if (key != 0) return ended(key);
    const int s = answer_number(typed);
    if (s < 1 || s > len) {
      scr.locate(st.msg_row + 2, st.win_col);
      scr.print("39-" + answer_text(typed) + " IS INCORRECT");
      pause(*host_);
      continue;
    }
    if (st.sort_spec(k, 2) != s) st.sort_done = 0;
    st.sort_spec(k, 2) = static_cast<std::int16_t>(s);
    key = ask(st.msg_row, st.win_col + 41, "ENTER FIELD_LENGTH =>", st.sort_spec(k, 3), typed);
    if (key != 0) return ended(key);
    const int n = answer_number(typed);
    if (n < 1 || s + n - 1 > len) {
      scr.locate(st.msg_row + 1, st.win_col);
      scr.print("41-FIELD LENGTH CANNOT EXCEED" + int_print(len - s + 1));
      pause(*host_);
      continue;
    }
    if (st.sort_spec(k, 3) != n) st.sort_done = 0;
    st.sort_spec(k, 3) = static_cast<std::int16_t>(n);
    return 0;
  }
}

// The keys are finished: their total length is computed and checked (too
// long a key cancels the whole sort order: false, and the sort option
// starts again), the break rows get their starts and lengths, and the
// status line is drawn again.
bool Ask::finish_sort() {
  CommonState& st = *st_;
  compute_sort_key_len(st);
  if (st.sort_key_len > st.block_words) {
    const int excess = st.sort_key_len - st.block_words;
    clear_message_area(*host_);
    Screen& scr = host_->screen();
    scr.locate(st.msg_row, st.win_col);
    scr.print("99-LENGTH EXCEEDS" + int_print(st.block_words) + " BY" + int_print(excess) + ",SORT CANCELLED");
    scr.locate(st.msg_row + 1, st.win_col);
    pause(*host_);
    clear_sort_keys(st);
    st.sort_key_len = 0;
    return false;
  }
  complete_break_rows(st);
  status_line();
  return true;
}

// "SORTING ORDER:" and every key: its field (in reverse video when it is a
// break field, with the page-break code when the break starts a page), its
// start and length, and its direction; then one key.
void Ask::show_sort_order() {
  CommonState& st = *st_;
  Screen& scr = host_->screen();
  clear_message_area(*host_);
  scr.set_colour(15, 0);
  scr.print("SORTING ORDER:  ");
  const int n = count_keys(st);
  for (int i = 1; i <= n; ++i) {
    const int f = std::abs(st.sort_spec(i, 1));
    const int r = break_of(st, f);
    std::string field = "#" + std::to_string(f) + ",";
    if (r > 0 && st.break_spec(r, 4) == 1) field.insert(0, st.text_table(1, 32));
    const std::string rest = int_print(st.sort_spec(i, 2)) + "," + int_print(st.sort_spec(i, 3)) + "," +
                             st.text_table(1, st.sort_spec(i, 1) > 0 ? 9 : 15) + "  ";
    const int width = static_cast<int>(field.size() + rest.size());
    if (scr.col() + width > st.win_col + st.win_width) {
      const int row = scr.row() < st.bottom_row ? scr.row() + 1 : scr.row();
      scr.locate(row, st.win_col);
    }
    if (r > 0) scr.set_colour(0, 7);
    scr.print(field);
    scr.set_colour(15, 0);
    scr.print(rest);
  }
  wait_key();
  scr.set_colour(7, 0);
}

}  // namespace zel
