// Entry mode: ZELASK called from data entry to set a query, a sort order
// and a field selection for browsing and updating; it ends in ZELENTRY
// (or in ZELHUB with F3).

#include "ask/ask_program.h"
#include "ask/sub_dialogs.h"
#include "shared/screen/line_editor.h"

namespace zel {

Ask::Next Ask::entry_start() {
  first_shown_ = 1;
  last_shown_ = st_->field_count;
  show_field_numbers();
  status_line();
  if (st_->fields_selected > 0) highlight_selected();
  return {Go::kEntryOptions};
}

Ask::Next Ask::entry_options() {
  CommonState& st = *st_;
  const Answer a = menu({35, 33, 13, 26, 43, 28, 37, 17, 75, 11, 51, 18}, 1, "2.03");
  if (a.key == key_code::kF1) {
    status_line();
    return {Go::kEntryOptions};
  }
  if (a.key == key_code::kF2 || a.key == key_code::kF3) return {Go::kHandOver, a.key};
  if (a.position > 0) repaint_title_bar();
  switch (a.position) {
    case 1:
      return {Go::kSortOption};
    case 2:
      return {Go::kQueryPrompt};
    case 3:
      st.fields_selected = 0;  // the start clears every selection
      return {Go::kEntryStart};
    case 4:
      layout_menu();
      return {Go::kEntryOptions};
    case 5:
      totals_menu();
      return {Go::kEntryOptions};
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
      return shared_option(a.position, Go::kEntryOptions);
    case 11:
      return after_dialog(show_selections(*host_, [this] { status_line(); }), Go::kEntryStart);
    case 12:
      close_entry_selection();
      return {Go::kHandOver, a.key};
    default:
      select_field(a.typed);
      return {Go::kEntryOptions};
  }
}

}  // namespace zel
