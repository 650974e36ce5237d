// Report preparation: the options of a procedure step, the form
// destination, copies, the start key, the sort, and the hand-over to
// ZELPRINT.

#include <algorithm>
#include <cmath>

#include "order/order_program.h"
#include "order/record_scan.h"
#include "order/sort_run.h"
#include "shared/state/convert.h"
#include "shared/screen/help_viewer.h"
#include "shared/screen/line_editor.h"
#include "shared/views/screen_file.h"
#include "shared/screen/menu.h"
#include "shared/state/screen_frame.h"
#include "shared/views/sort_files.h"
#include "shared/screen/view_display.h"
#include "shared/views/view_files.h"

namespace zel {

namespace {

constexpr int kDisplay = 74, kPrint = 77, kLeave = 78;

// The key range and position counter a preparation changes and puts back.
struct KeyRange {
  std::int16_t on = 0, op = 0, first_group = 0, pos = 0;
  Text value;
  static KeyRange of(const CommonState& st) {
    return {st.key_range_on, st.key_op, st.key_first_group, st.browse_pos, st.key_value};
  }
  void restore(CommonState& st) const {
    st.key_range_on = on;
    st.key_op = op;
    st.key_first_group = first_group;
    st.browse_pos = pos;
    st.key_value = value;
  }
};

bool form_beyond_screen(const CommonState& st) {
  for (int i = 1; i <= st.form_field_count && st.form_col.contains(3, i); ++i)
    if (static_cast<int>(st.form_label(i).size()) + st.form_col(2, i) + st.form_col(3, i) - 1 > st.scr_width) return true;
  return false;
}

}  // namespace

void Order::prepare() {
  CommonState& st = *st_;
  // Step 1.
  st.copies = 0;
  // Step 2: the data file (and its index) for record reads.
  ViewFiles files(*host_);
  if (!files.field_index_buffer() && files.open_index() != FileError::none) not_printed(key_code::kF3);
  if (!files.field_data_buffer() && files.open_data() != FileError::none) not_printed(key_code::kF3);
  // Step 3.
  const bool procedure = st.run_options(7) > 0;
  if (procedure) procedure_options();
  // Steps 5 and 6.
  if (st.run_mode <= 0 && !form_destination()) not_printed(last_key_);
  if (!procedure && st.run_mode != 1 && st.run_mode != -2 && !ask_copies()) not_printed(last_key_);
  if (!start_key_and_sort(files)) not_printed(last_key_);
  // Step 13: the common state goes on as it stands.
  start("ZELPRINT");
}

void Order::procedure_options() {
  CommonState& st = *st_;
  const Text options = st.proc_flags.contains(st.proc_step) ? st.proc_flags(st.proc_step) : Text();
  std::size_t semi = options.find(';');
  if (semi == 0 || semi + 1 == options.size()) semi = std::string::npos;
  const std::string letters = options.substr(0, semi);
  const bool form = semi != std::string::npos && options.find('F', semi + 1) != std::string::npos;
  auto copies_after = [&](std::size_t at) {
    st.copies = 1;
    if (letters.size() - at - 1 > 1) {
      const double v = text_value(letters.substr(at + 2));
      if (v > 0 && v < 100) st.copies = static_cast<std::int16_t>(std::lround(v));
    }
  };
  if (letters.find('D') != std::string::npos) {
    st.run_mode = form ? -2 : 1;
  } else if (const std::size_t p = letters.find('P'); p != std::string::npos) {
    st.run_mode = form ? 0 : 2;
    copies_after(p);
  } else if (const std::size_t w = letters.find('W'); w != std::string::npos) {
    st.run_mode = form ? 0 : 2;
    if (!form) st.width_factor = 1.65F;
    copies_after(w);
  } else {
    st.run_mode = 1;
  }
}

// A form report: on the screen when every item fits it and no procedure
// runs, else on the printer. Without a form loaded there is nothing to
// print.
bool Order::form_destination() {
  CommonState& st = *st_;
  if (st.form_field_count < 1) {
    last_key_ = 0;
    return false;
  }
  if (form_beyond_screen(st) || st.run_options(7) > 0) return true;
  const Answer a = menu({kDisplay, kPrint, kLeave}, "1.00");
  last_key_ = a.key;
  if (a.key >= key_code::kF1 && a.key <= key_code::kF3) return false;
  if (a.position == 1) {
    st.run_mode = -2;
    st.copies = 1;
    // The screen has one pitch.
    for (int i = 1; i <= st.form_field_count && st.form_col.contains(6, i); ++i) st.form_col(6, i) = 1;
    return true;
  }
  return a.position == 2;
}

bool Order::ask_copies() {
  CommonState& st = *st_;
  Screen& scr = host_->screen();
  for (;;) {
    clear_message_area(*host_);
    scr.locate(st.msg_row, st.win_col + 1);
    scr.set_colour(15, 0);
    scr.print("HOW MANY COPIES ? =>");
    const int row = scr.row(), col = scr.col();
    std::string buffer = "1_";
    scr.print(buffer);
    scr.locate(row, col);
    const int key = line_edit(*host_, buffer, col, col + 1);
    scr.set_colour(7, 0);
    last_key_ = key;
    if (key >= key_code::kF1 && key <= key_code::kF3) return false;
    if (key == key_code::kHelp) {
      if (st.help_available > 0) {
        show_help(*host_, "2.08.2");
        redraw_view();
      }
      continue;
    }
    if (key == key_code::kNotePad) {
      note_pad(*host_, key_code::kNotePad);
      continue;
    }
    // Any other key that ends the answer (F5, the arrows) asks again.
    if (key != key_code::kOrdinary && key != key_code::kEnter) continue;
    std::string answer;
    for (char c : buffer) answer.push_back(c == '_' ? ' ' : c);
    const std::size_t a = answer.find_first_not_of(' ');
    if (a == std::string::npos) {
      last_key_ = 0;
      return false;
    }
    answer = answer.substr(a, answer.find_last_not_of(' ') - a + 1);
    if (answer.find_first_not_of("0123456789.") != std::string::npos) continue;
    const long n = std::lround(text_value(answer));
    if (n < 1 || n > 99) continue;
    st.copies = static_cast<std::int16_t>(n);
    return true;
  }
}

std::string Order::start_key() const {
  const CommonState& st = *st_;
  if (st.run_mode < 1) return st.field_label(st.max_fields + 1);
  const int kf = st.key_field;
  if (!st.field_value.contains(kf)) return std::string();
  const Text& v = st.field_value(kf);
  return v.substr(0, static_cast<std::size_t>(std::clamp<int>(st.key_shown_len, 0, static_cast<int>(v.size()))));
}

bool Order::start_key_and_sort(ViewFiles& files) {
  CommonState& st = *st_;
  // Step 7: the start key.
  Text key;
  if (st.return_code == 0) {
    key = start_key();
    if (st.sort_done == 1 && key != st.page_text) st.sort_done = 0;
    st.page_text = key;
  } else {
    key = st.group_key.contains(1) ? st.group_key(1).substr(0, 1) : Text();
    st.key_shown_len = 1;
  }
  // Step 8: the key range and position counter, put back at the end.
  KeyRange saved = KeyRange::of(st);
  if (st.return_code > 0) saved.pos = 1;
  st.browse_pos = 1;
  auto finish = [&](bool print) {
    saved.restore(st);
    return print;
  };
  // Step 9: only the records of the start key.
  if (st.return_code == 0) {
    st.key_op = 1;
    st.key_value = prepare_for_storage(st, key);
    RecordScan look(files, false);
    const RecordScan::Step s = look.next();
    if (s == RecordScan::Step::bad_data) {
      show_message(*host_, "36-" + int_print(look.position()) + int_print(look.id()) + " BAD DATA");
      last_key_ = key_code::kF3;
      return finish(false);
    }
    if (s != RecordScan::Step::record) {
      last_key_ = 0;
      return finish(false);
    }
    st.browse_pos = static_cast<std::int16_t>(look.position());
  }
  // Step 10: the sort, unless the work files still match.
  // Work files of another key or record count, or older than the data
  // file's last change, no longer match (a record changed or renumbered
  // since would be missed or taken twice).
  if (st.sort_key_len > 0 && st.sort_done == 1 &&
      (!sort_control_matches(*host_, st.sort_key_len, st.last_id) ||
       written_since(host_->drives(), name_in_data_dir(st, st.dat_name), sort_control_name(st))))
    st.sort_done = 0;
  if (st.sort_done == 1 || st.sort_key_len <= 0) return finish(true);
  const SortOutcome out = sort_records(files, sort_batch_size(st));
  switch (out.kind) {
    case SortOutcome::Kind::sorted:
      st.sort_done = 1;
      return finish(true);
    case SortOutcome::Kind::no_keys:
      return finish(true);  // a list in the view's key order
    case SortOutcome::Kind::none_found:
      st.sort_done = 0;
      if (st.run_options(7) <= 0) show_message(*host_, "50-NOTE: QUALIFIED RECORDS NOT FOUND");
      last_key_ = 0;
      return finish(false);
    case SortOutcome::Kind::bad_data:
      st.sort_done = 0;
      show_message(*host_, "36-" + int_print(out.position) + int_print(out.id) + " BAD DATA");
      last_key_ = key_code::kF3;
      return finish(false);
    case SortOutcome::Kind::key_too_long:
      st.sort_done = 0;
      show_message(*host_, "64-SORT KEY OF" + int_print(st.sort_key_len) + "CHARACTERS DOES NOT FIT A BLOCK OF" +
                               int_print(2 * st.block_words));
      last_key_ = 0;
      return finish(false);
    case SortOutcome::Kind::too_many:
      st.sort_done = 0;
      show_message(*host_, "65-TOO MANY RECORDS FOR THE SORT INDEX:" + int_print(out.entries));
      last_key_ = 0;
      return finish(false);
    case SortOutcome::Kind::failed:
      break;
  }
  st.sort_done = 0;
  last_key_ = 0;
  return finish(false);
}

}  // namespace zel
