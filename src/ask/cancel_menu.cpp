// The cancel menu of report mode: takes back a part of the selection (the
// selected fields, the sort order, the breaks, the query, the report
// heading or the changed total kinds), or the selection of one field.

#include "ask/ask_program.h"
#include "shared/screen/line_editor.h"
#include "shared/screen/view_display.h"

namespace zel {

void Ask::cancel_menu() {
  CommonState& st = *st_;
  constexpr int kItems[] = {22, 35, 10, 33, 39, 43, 78};
  status_title(12);
  for (;;) {
    Answer a = menu({22, 35, 10, 33, 39, 43, 78}, 1, "2.02.3", {}, [this] {
      redraw_view();
      status_title(12);
    });
    if (a.key == key_code::kF3) return;
    if (a.key == key_code::kF1 || a.key == key_code::kF2) a.position = 7;
    switch (a.position) {
      case 1:
        st.fields_selected = 0;
        first_shown_ = 1;
        last_shown_ = st.field_count;
        show_field_numbers();
        break;
      case 2:
        st.sort_key_len = 0;
        st.break_count = 0;
        st.sort_done = 0;
        for (int i = 1; i <= st.sort_spec.upper(0); ++i) st.sort_spec(i, 1) = 0;
        break;
      case 3:
        if (st.break_count != 0) st.sort_done = 0;
        st.break_count = 0;
        break;
      case 4:
        st.query.clear();
        st.sort_done = 0;
        break;
      case 5:
        st.field_stmt(st.max_fields + 1).clear();  // the report heading
        break;
      case 6:
        derive_statement_kinds(st);
        break;
      case 7:
        status_line();
        return;
      default: {
        const int f = typed_number(a.typed);
        if (f >= 1 && f <= st.field_count) {
          st.field_selected(f) = 0;
          if (usable(f)) draw_input_area(f);
          if (field_shown(st, f)) draw_number(f, 15);
        }
        continue;
      }
    }
    status_line();
    const std::string note = st.text_table(2, kItems[a.position - 1]) + "- CANCELLED";
    host_->screen().put(st.msg_row - 1, st.win_col, note, Colour{0, 7});
  }
}

}  // namespace zel
