// The multi-record update menu (return_code 7): update the records the
// query selects with values, delete them, report on them, or set the
// query; and the confirmation before ZELENTRY does the work.

#include "ask/ask_program.h"
#include "ask/sub_dialogs.h"
#include "shared/screen/help_viewer.h"
#include "shared/screen/line_editor.h"
#include "shared/state/screen_frame.h"
#include "shared/screen/view_display.h"

namespace zel {

Ask::Next Ask::multi_menu() {
  CommonState& st = *st_;
  st.multi_flag = 0;
  status_line();
  const Answer a = menu({40, 14, 24, 33, 76}, 0, "2.10");
  if (a.key == key_code::kF1) {
    status_line();
    return {Go::kOutputMenu};
  }
  if (a.key == key_code::kF2 || a.key == key_code::kF3) return {Go::kLeave, key_code::kF3};
  switch (a.position) {
    case 1: {
      const int key = enter_update_values(*host_, upd_again_);
      if (key == key_code::kF1) return {Go::kOutputMenu};
      if (key == key_code::kF2 || key == key_code::kF3) return {Go::kLeave, key_code::kF3};
      if (key == 0) return {Go::kMultiMenu};
      st.run_mode = 4;
      return confirm();
    }
    case 2:
      st.run_mode = 5;
      return confirm();
    case 3:
      // The report menus, whose last item brings the user back here.
      st.multi_flag = 1;
      st.return_code = 2;
      return {Go::kOutputMenu};
    case 4:
      return {Go::kQueryPrompt};
    case 5:
      return {Go::kLeave, key_code::kF3};
    default:
      return {Go::kMultiMenu};
  }
}

// Shows the values on the view screen and asks whether the update (run
// mode 4) or the deletion (run mode 5) is meant; a deletion needs a query.
Ask::Next Ask::confirm() {
  CommonState& st = *st_;
  Screen& scr = host_->screen();
  const int item = st.run_mode == 4 ? 40 : 14;
  for (;;) {
    for (int f = 1; f <= st.field_count; ++f) st.field_value(f) = st.upd_value(f);
    display_record(*host_);
    scr.set_colour(15, 0);
    scr.locate(st.msg_row, st.win_col + 2);
    scr.print("38-NOTE: MULTI_RECORD " + st.text_table(2, item));
    if (st.run_mode == 5 && st.query.empty()) {
      scr.print(" CANNOT BE DONE WITHOUT QUERY");
      scr.locate(st.msg_row + 1, st.win_col + 2);
      pause(*host_);
      first_shown_ = 1;
      last_shown_ = st.field_count;
      show_field_numbers();
      return {Go::kMultiMenu};
    }
    scr.print(" REQUESTED, ARE YOU SURE ? (Y/N)");
    const KeyAnswer k = get_key(*host_);
    scr.set_colour(7, 0);
    upd_again_ = true;
    if (k.key_code == key_code::kF1) return {Go::kOutputMenu};
    if (k.key_code == key_code::kF2 || k.key_code == key_code::kF3) return {Go::kLeave, key_code::kF3};
    if (k.key_code == 8 && st.help_available > 0) {  // F4
      show_help(*host_, "2.10");
      continue;
    }
    if (k.key_code == key_code::kOrdinary && k.ch == 'Y') {
      close_field_selection();
      hand_over(key_code::kEnter);
    }
    return {Go::kMultiMenu};
  }
}

}  // namespace zel
