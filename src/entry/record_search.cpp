// Finding and browsing records in key order: the key typed into the key
// field finds the first record whose key begins with it; the next-record
// walk goes on from the browse position to the next record that passes
// the query, skipping whole index groups and stopping early when the query
// bounds the key.

#include <algorithm>
#include <string>

#include "entry/entry_session.h"
#include "shared/state/convert.h"
#include "shared/screen/help_viewer.h"
#include "shared/screen/line_editor.h"
#include "shared/eval/query_eval.h"
#include "shared/eval/query_key_range.h"
#include "shared/state/screen_frame.h"
#include "shared/screen/view_display.h"

namespace zel {
namespace {

// The key field's text in an index entry.
std::string entry_key(const CommonState& st, const std::string& entry, int n) {
  // Position 5 starts at offset 4, and anything below 1 counts as 1. An entry too short to reach
  // the key gives empty text, where substr would throw.
  const auto at = static_cast<std::size_t>(std::max<int>(st.field_attr(attr::kIndexPos, st.key_field), 1) - 1);
  return to_width(at < entry.size() ? std::string_view(entry).substr(at) : std::string_view(), n);
}

bool valid_group(const CommonState& st, int g) { return g >= 1 && g <= st.group_count; }

}  // namespace

// Guards an id taken from the index before it is used to read a data record; position is the
// entry's place in key order.
void EntrySession::check_id(int position, int id) {
  if (id >= 1 && id <= st.last_id) return;
  show_message(host, "36-" + int_print(position) + int_print(id) + " BAD DATA");
  end();
}

bool EntrySession::find_by_key(int item) {
  if (st.record_shown == 1) {
    draw_empty_form(host, false);
    st.record_shown = 0;
    st.key_shown_len = 0;
    menu = show_menu(host, 13, 0);
  } else {
    clear_status_line();
  }
  echo_choice(item);
  const int kf = st.key_field;
  const int len = field_len(kf);
  const int row = input_row(kf), col = input_col(kf);
  for (;;) {
    std::string buffer(static_cast<std::size_t>(len), '_');
    print_area(kf, buffer);
    host.screen().locate(row, col);
    key_code = line_edit(host, buffer, col, col + len - 1);
    switch (key_code) {
      case key_code::kF1:
        st.record_shown = 0;
        draw_empty_form(host, false);
        return false;
      case key_code::kF2:
      case key_code::kF3: end();
      case key_code::kHelp:
        if (st.help_available <= 0) continue;
        show_help(host, "2.02.1");
        draw_empty_form(host, false);
        return false;
      case key_code::kHome: continue;
      case key_code::kNotePad: note_pad(host, key_code::kNotePad); continue;
      case key_code::kF5: continue;
      default: break;
    }
    // Trailing "_" and blanks are no input; inside the key "_" is a blank.
    const auto last = buffer.find_last_not_of("_ ");
    if (last == std::string::npos) continue;
    // With len 8, "AB_C____" is cut to "AB_C", becomes "AB C" and is filled up again to "AB
    // C____".
    std::string text = buffer.substr(0, last + 1);
    std::replace(text.begin(), text.end(), '_', ' ');
    text.resize(static_cast<std::size_t>(len), '_');

    CheckInput in;
    in.row = row;
    in.column = col;
    in.key_code = key_code;
    in.adding = false;
    // Part of a key is enough to search, so must-fill is off while check_field runs, and it is
    // restored before a redo or an empty result leaves this point.
    const std::int16_t must_fill = st.field_attr(attr::kMustFill, kf);
    st.field_attr(attr::kMustFill, kf) = 0;
    const CheckResult r = check_field(host, kf, text, in);
    st.field_attr(attr::kMustFill, kf) = must_fill;
    if (r.redo != 0) continue;
    if (r.length == 0) return false;

    const int n = r.length;
    // n characters must match; m, at most 9, serves to pass over groups. Twelve typed characters
    // give n 12 and m 9.
    const SearchEnd e = find(r.buffer.substr(0, static_cast<std::size_t>(n)), n, std::min(n, 9));
    st.key_shown_len = static_cast<std::int16_t>(n);
    st.field_label(st.max_fields + 1).clear();
    if (e != SearchEnd::found) return false;
    show_found_record();
    return true;
  }
}

// Adds up entry counts along the group chain, so counter is an entry's place in key order. A
// failed search leaves browse_pos alone, apart from raising it to 1.
SearchEnd EntrySession::find(std::string_view typed, int n, int m) {
  if (st.browse_pos < 1) st.browse_pos = 1;
  const std::string key = prepare_for_storage(st, typed);
  const std::string key_m = to_width(key, m), key_n = to_width(key, n);
  int counter = 0;
  int g = 1;
  // The step count ends the walk even if the links form a ring.
  for (int steps = 0; steps < st.group_count && valid_group(st, g); ++steps) {
    const int next = st.group_tab(3, g);
    // The group is passed over without loading it, which is right only while group_key is not
    // lower than any key in the group.
    if (to_width(st.group_key(g), m) < key_m) {
      counter += st.group_tab(2, g);
      g = next;
      continue;
    }
    if (!files.load_group(g)) break;
    for (int i = 1; i <= st.loaded_count; ++i) {
      ++counter;
      const std::string& entry = st.entry_text(i);
      if (entry_key(st, entry, m) > key_m) {
        st.record_found = 0;
        return SearchEnd::not_found;
      }
      const std::string ek = entry_key(st, entry, n);
      if (ek < key_n) continue;
      if (ek > key_n) break;
      // browse_pos names the entry after the found one: 40 entries passed over and a match on the
      // third of the next group give counter 43 and browse_pos 44. relocate_shown_record steps
      // back by one from here.
      st.browse_pos = static_cast<std::int16_t>(counter + 1);
      check_id(counter, st.entry_id(i));
      if (!files.read_data_record(st.entry_id(i))) break;
      upd.load_fields(1, st.field_count);
      upd.cur_group = g;
      upd.cur_pos = i;
      st.record_found = 1;
      return SearchEnd::found;
    }
    g = next;
  }
  st.record_found = 0;
  return SearchEnd::not_found;
}

// Walks the group chain from browse_pos. A found or interrupted walk leaves browse_pos where the
// next call goes on; a walk that ends puts it back to 1, so the call after that starts at the
// first record.
SearchEnd EntrySession::next_record() {
  if (!st.query.empty()) {
    derive_query_key_range(st);
  } else {
    st.key_range_on = 0;
    st.key_op = 0;
  }
  st.key_first_group = 0;
  const KeyBounds range = key_bounds(st);
  const int op = range.op;

  const auto walk_ended = [&] {
    st.record_found = 0;
    st.browse_pos = 1;
    return SearchEnd::not_found;
  };

  int counter = 0;
  int g = 1;
  for (int steps = 0; steps < st.group_count && valid_group(st, g); ++steps) {
    const int next = st.group_tab(3, g);
    const int count = st.group_tab(2, g);
    if (counter + count < st.browse_pos) {
      counter += count;
      g = next;
      continue;
    }
    if (range.on()) {
      const int gk = range.compare_group(st.group_key(g));
      // With these operators a group whose key lies below the bound holds no match, so it is not
      // loaded. browse_pos moves along, and a walk interrupted later does not come back to it.
      if ((op == 1 || op == 4 || op == 5) && gk < 0) {
        counter += count;
        st.browse_pos = static_cast<std::int16_t>(counter + 1);
        g = next;
        continue;
      }
      // For operators 2 and 3 the first group whose key lies above the bound is the last that can
      // hold matches. Once it is noted in key_first_group, the next group ends the walk unread.
      if (op == 2 || op == 3) {
        if (st.key_first_group != 0) return walk_ended();
        if (gk > 0) st.key_first_group = static_cast<std::int16_t>(g);
      }
    }
    if (!files.load_group(g)) return walk_ended();
    // With browse_pos 44 and counter 40 the loop starts at entry 4 and counter at 43. browse_pos
    // can lag behind counter after entries below the bound were passed, hence the lower limit of
    // 1.
    const int start = std::max(1, st.browse_pos - counter);
    counter += start - 1;
    for (int i = start; i <= st.loaded_count; ++i) {
      ++counter;
      if (range.on()) {
        const int ek = range.compare_key(entry_key(st, st.entry_text(i), st.key_len));
        if (ek > 0 && op <= 3) return walk_ended();
        if (ek < 0 && op >= 4) continue;
      }
      const int id = st.entry_id(i);
      check_id(counter, id);
      // The query is tried on the values in the index entry, and the data record is read only
      // after a match. Fields without an index position keep their old values here, so the query
      // must not depend on them.
      if (st.key_range_on == 1) {
        for (int f = 1; f <= st.field_count; ++f) {
          const int pos = st.field_attr(attr::kIndexPos, f);
          if (pos > 0) st.field_value(f) = to_width(std::string_view(st.entry_text(i)).substr(std::min<std::size_t>(static_cast<std::size_t>(pos - 1), st.entry_text(i).size())), field_len(f));
        }
      } else {
        if (!files.read_data_record(id)) return walk_ended();
        upd.load_fields(1, st.field_count);
      }
      // Tested before browse_pos moves past this entry, so the next call takes it up again.
      if (const int stop = waiting_stop_key(host)) {
        key_code = stop;
        st.record_found = 0;
        return SearchEnd::interrupted;
      }
      // Moved before the query decides, so a rejected entry is not tried again.
      st.browse_pos = static_cast<std::int16_t>(counter + 1);
      if (!st.query.empty()) {
        bool error = false;
        if (evaluate_query(host, error) == 0) continue;
      }
      st.record_found = 1;
      if (st.key_range_on == 1) {
        if (!files.read_data_record(id)) return walk_ended();
        upd.load_fields(1, st.field_count);
      }
      upd.cur_group = g;
      upd.cur_pos = i;
      return SearchEnd::found;
    }
    g = next;
  }
  return walk_ended();
}

void EntrySession::show_found_record() {
  display_record(host);
  st.record_shown = 1;
  write_status_line();
  const int kf = st.key_field;
  // The searched part of the key is written over the displayed record, so display_record has to
  // come first.
  const int n = std::clamp<int>(st.key_shown_len, 0, field_len(kf));
  if (n > 0) host.screen().put(input_row(kf), input_col(kf), to_width(st.field_value(kf), n), Colour{9, 0});
}

void EntrySession::show_field_numbers(int a, int b) {
  Screen& scr = host.screen();
  for (int f = a; f <= b; ++f) {
    st.field_selected(f) = 0;
    if (!field_shown(st, f)) continue;
    const int len = field_len(f);
    if (len > 0) print_area(f, std::string(static_cast<std::size_t>(len), '_'));
    std::string number = std::to_string(f);
    if (number.size() < 2) number = " " + number;
    // Field 7 with column 12 shows " 7" at column 10; columns 1 and 2 both give column 1.
    scr.put(input_row(f), std::max(1, st.field_attr(attr::kColumn, f) - 2), number, Colour{7, 0});
  }
}

bool EntrySession::relocate_shown_record() {
  if (st.record_shown != 1) return false;
  if (upd.cur_group >= 1 && upd.cur_group == st.loaded_group && upd.cur_pos >= 1 && upd.cur_pos <= st.loaded_count)
    return true;
  // After a hand-over the shown record is the one before the browse
  // position; it must still hold the key on the screen.
  const int target = st.browse_pos - 1;
  const std::string key = to_width(prepare_for_storage(st, st.field_value(st.key_field)), st.key_len);
  int counter = 0;
  int g = 1;
  for (int steps = 0; target >= 1 && steps < st.group_count && valid_group(st, g); ++steps) {
    const int count = st.group_tab(2, g);
    if (counter + count < target) {
      counter += count;
      g = st.group_tab(3, g);
      continue;
    }
    if (!files.load_group(g)) break;
    // Target 43 with 40 entries passed over gives entry 3. A different key there means the place
    // does not belong to the shown record, which then no longer counts as shown.
    const int i = target - counter;
    if (i < 1 || i > st.loaded_count || entry_key(st, st.entry_text(i), st.key_len) != key) break;
    upd.cur_group = g;
    upd.cur_pos = i;
    return true;
  }
  st.record_shown = 0;
  return false;
}

}  // namespace zel
