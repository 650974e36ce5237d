/*
 * Resets the shared state field by field, then the single values, and derives the statement kinds
 * and the selection and form file names from what is left. The view must already be open, because
 * field_count, the field attributes, the labels and scr_name are read here.
 */
#include "shared/forms/report_settings.h"

#include <string>

#include "shared/screen/view_display.h"
#include "shared/state/common_state.h"
#include "shared/views/screen_file.h"

namespace zel {

void clear_report_settings(CommonState& st) {
  st.browse_pos = 1;
  st.record_shown = 0;
  st.key_first_group = 0;
  for (int f = 1; f <= st.field_count; ++f) {
    st.upd_value(f).clear();
    st.field_selected(f) = 0;
    st.field_width(f) = st.field_attr(attr::kLength, f);
    st.field_note(f).clear();
    // The sort table can have fewer rows than the view has fields.
    if (f <= st.sort_spec.upper(0))
      for (int k = 1; k <= 3; ++k) st.sort_spec(f, k) = 0;
    // The value 1 stands for no saved first character, also for fields beyond the end of
    // mask_first; those masks stay as they are.
    const char first = f <= static_cast<int>(st.mask_first.size()) ? st.mask_first[static_cast<std::size_t>(f - 1)] : '\x01';
    if (first != '\x01' && !st.field_mask(f).empty()) st.field_mask(f)[0] = first;
    const std::string& label = st.field_label(f);
    // The heading is the label without its last character, so "NAME:" gives "NAME"; an empty label
    // is kept empty because size() - 1 would wrap around.
    st.field_heading(f) = label.empty() ? label : label.substr(0, label.size() - 1);
  }
  const int scratch = st.max_fields + 1;
  st.field_attr(15, scratch) = 0;
  st.field_attr(16, scratch) = 2;
  st.field_attr(attr::kStmtKind, scratch) = 0;
  st.field_label(scratch).clear();
  st.field_stmt(scratch).clear();
  st.sort_key_len = 0;
  st.break_count = 0;
  st.form_field_count = 0;
  st.fields_selected = 0;
  st.ask_state = 0;
  st.sort_done = 0;
  st.report_type = 2;
  st.query.clear();
  st.page_text.clear();
  st.dat_rec.clear();
  derive_statement_kinds(st);
  st.sel_name = without_extension(st.scr_name) + ".SEL";
  st.frm_name = without_extension(st.scr_name) + ".FRM";
}

}  // namespace zel
