// The record operations of the entry menu: add records (one, or one after
// another until F1), copy, update and repeat the last update of the shown
// record, and delete it.

#include <string>
#include <vector>

#include "entry/entry_session.h"
#include "shared/screen/help_viewer.h"
#include "shared/screen/line_editor.h"
#include "shared/views/screen_file.h"
#include "shared/state/screen_frame.h"
#include "shared/screen/view_display.h"

namespace zel {

// Closes the change its caller opened with begin_change: committed when the work succeeded,
// otherwise taken back. True means that the commit itself succeeded.
bool EntrySession::acknowledge(bool done) {
  if (done) return files.commit_change();
  files.abandon_change();
  return false;
}

// A last_id equal to max_records already counts as full.
void EntrySession::end_when_full() {
  if (static_cast<float>(st.last_id) < st.max_records) return;
  // The user is told why data entry ends, before the record count.
  show_message(host, "33-" + without_extension(st.dat_name) + " IS FULL");
  end();
}

// Each pass of the loop adds one record as a change of its own, so leaving the form in a later
// pass doesn't undo the records added before it. With many false the loop ends after its first
// pass.
bool EntrySession::add_records(int item, bool many) {
  for (;;) {
    adding = 1;
    // In a run of additions the record stored by the pass before is still marked as shown, so the
    // form is emptied here for the next one.
    if (st.record_shown == 1) {
      st.record_shown = 0;
      draw_empty_form(host, true);
      menu = show_menu(host, 13, 0);
    } else {
      clear_status_line();
    }
    echo_choice(item);
    if (many) status_text(" PRESS  F1  KEY TO STOP_" + st.text_table(2, item));

    // The key mark matters only when screen_kind is above 0; without it, or in a mode other than
    // AL, nothing is entered or stored.
    const bool key_marked = st.screen_kind <= 0 || st.field_attr(attr::kKeyMark, st.key_field) == 2;
    if (st.access_mode != "AL" || !key_marked) {
      st.dat_rec.clear();
      blank_status_bar();
      return true;
    }
    assign_mode = 1;
    upd.update_mode = 0;
    upd.rebuild_entry = 0;
    for (int f = 1; f <= st.field_count; ++f) st.field_value(f).clear();
    if (enter_record() == FormEnd::abandoned) {
      st.record_shown = 0;
      adding = 0;
      draw_empty_form(host, false);
      return true;
    }
    st.record_shown = 1;
    st.ctl_dirty = 1;
    upd.log_code = "AD";
    // A new record starts from blanks, whatever record was shown before.
    st.dat_rec.assign(static_cast<std::size_t>(std::max<int>(st.dat_reclen, 0)), ' ');
    // The change is opened before add_record writes, so that acknowledge can commit or take back
    // its writes together.
    files.begin_change();
    acknowledge(upd.add_record());
    st.dat_rec.clear();
    // Tested after the change is closed, so that the record which fills the file is committed
    // before data entry ends.
    end_when_full();
    if (!many) {
      blank_status_bar();
      adding = 0;
      return true;
    }
    st.dat_rec.assign(static_cast<std::size_t>(std::max<int>(st.dat_reclen, 0)), ' ');
  }
}

// Stores the shown record's values, as edited, under a new record. The result is true when the
// copy was refused or abandoned, and false once it has gone to add_record.
bool EntrySession::copy_record(int item) {
  upd.update_mode = 1;
  upd.rebuild_entry = 1;
  clear_status_line();
  write_status_line();
  echo_choice(item);
  // The order matters: relocate_shown_record runs only in mode AL, and cur_pos is used below as
  // the place of the record to copy from.
  if (st.access_mode != "AL" || !relocate_shown_record()) {
    st.dat_rec.clear();
    st.record_shown = 0;
    draw_empty_form(host, false);
    return true;
  }
  assign_mode = 1;
  if (enter_record() == FormEnd::abandoned) {
    st.record_shown = 0;
    draw_empty_form(host, false);
    return true;
  }
  // The copy starts as the stored record; the entered values go over it.
  files.begin_change();
  files.read_data_record(st.entry_id(upd.cur_pos));
  st.ctl_dirty = 1;
  upd.log_code = "AD";
  upd.keep_id = 0;
  upd.top_freed = 0;
  acknowledge(upd.add_record());
  st.dat_rec.clear();
  end_when_full();
  return false;
}

// The common last step of update_record and repeat_update. Both must have set update_mode and
// rebuild_entry and put the new values into the fields beforehand. When the record can't be found
// again it returns false before a change is opened, so there is nothing to take back.
bool EntrySession::store_as_update() {
  if (!relocate_shown_record()) return false;
  upd.log_code = "UP";
  // The id and entry text are taken before update_record runs, while cur_pos still points at the
  // entry as it was.
  upd.old_id = st.entry_id(upd.cur_pos);
  upd.old_text = st.entry_text(upd.cur_pos);
  // The changed values go over the record as it is stored.
  files.begin_change();
  files.read_data_record(upd.old_id);
  const bool stored = acknowledge(upd.update_record());
  st.dat_rec.clear();
  end_when_full();
  return stored;
}

bool EntrySession::update_record(int item) {
  upd.update_mode = 1;
  upd.rebuild_entry = 0;
  clear_status_line();
  write_status_line();
  echo_choice(item);
  // Updating is refused only in mode BR, whereas adding and copying require AL.
  if (st.access_mode == "BR" || !relocate_shown_record()) {
    st.dat_rec.clear();
    st.record_shown = 0;
    draw_empty_form(host, false);
    return true;
  }
  // The patterns that repeat_update reads are emptied only after the tests above, so a refused
  // update leaves the previous ones usable.
  for (int f = 1; f <= st.upd_value.upper(); ++f) st.upd_value(f).clear();
  if (enter_record() == FormEnd::abandoned) {
    st.record_shown = 0;
    draw_empty_form(host, false);
    return true;
  }
  store_as_update();
  return false;
}

// Lays the patterns held in upd_value over the shown record's fields and stores the result without
// asking for input. A field whose pattern is empty or all underscores is left alone; if that holds
// for every field, a message is shown and nothing is stored.
bool EntrySession::repeat_update(int) {
  std::vector<int> changed;
  for (int f = 1; f <= st.field_count; ++f) {
    const int len = field_len(f);
    const std::string& pattern = st.upd_value(f);
    if (len == 0 || pattern.find_first_not_of('_') == std::string::npos) continue;
    std::string value = st.field_value(f);
    value.resize(static_cast<std::size_t>(len), ' ');
    // An underscore keeps the character below it: SMITH with the pattern __Y__ becomes SMYTH. A
    // blank in the pattern does overwrite, and pattern characters beyond the field's length are
    // ignored.
    for (std::size_t i = 0; i < pattern.size() && i < value.size(); ++i)
      if (pattern[i] != '_') value[i] = pattern[i];
    st.field_value(f) = value;
    changed.push_back(f);
  }
  if (changed.empty()) {
    blank_title_row();
    clear_message_area(host);
    Screen& scr = host.screen();
    scr.print("REPEAT_UPDATE - USES PREVIOUS UPDATE TO CHANGE CURRENTLY DISPLAYED RECORD");
    scr.locate(st.msg_row + 1, st.win_col);
    scr.print("UPDATE WAS NOT ENTERED, OPTION IS INACTIVE");
    pause(host);
    return true;
  }
  // The whole record is drawn first, then the changed fields over it in their own colour, so the
  // new values are on screen before they are stored.
  display_record(host);
  write_status_line();
  for (int f : changed) host.screen().put(input_row(f), input_col(f), st.field_value(f), Colour{9, 0});
  upd.update_mode = 1;
  upd.rebuild_entry = 0;
  store_as_update();
  return true;
}

// Asks until it gets an answer other than the help key, and deletes only on Y. F1 also clears the
// form, while another ordinary key returns with the record still shown.
bool EntrySession::delete_record(int item) {
  upd.keep_id = 0;
  upd.top_freed = 0;
  clear_status_line();
  echo_choice(item);
  KeyAnswer answer;
  for (;;) {
    blank_title_row();
    clear_message_area(host);
    host.screen().set_colour(15, 0);
    host.screen().print("DELETION REQUESTED, ARE YOU SURE ? (Y/N)");
    answer = get_key(host);
    host.screen().set_colour(7, 0);
    key_code = answer.key_code;
    if (key_code == key_code::kF1) {
      st.record_shown = 0;
      draw_empty_form(host, false);
      return true;
    }
    if (key_code == key_code::kF2 || key_code == key_code::kF3) end();
    if (key_code != 8) break;  // the one-key answer gives F4 as 8
    if (st.help_available > 0) show_help(host, "2.02.2");
    display_record(host);
  }
  if (answer.key_code != key_code::kOrdinary || answer.ch != 'Y') return true;
  if (!relocate_shown_record()) return true;
  files.begin_change();
  // Logged before delete_entry, while cur_pos still leads to the id and text of the entry to be
  // removed.
  files.log_line("DE", st.entry_id(upd.cur_pos), st.entry_text(upd.cur_pos));
  // The renumbering runs only after a successful deletion, and if either fails acknowledge takes
  // the whole change back.
  const bool deleted = upd.delete_entry() && upd.renumber();
  st.dat_rec.clear();
  st.ctl_dirty = 1;
  acknowledge(deleted);
  st.record_shown = 0;
  draw_empty_form(host, false);
  return true;
}

}  // namespace zel
