#include "shared/state/common_state.h"

#include <algorithm>

namespace zel {

void CommonState::dimension_arrays() {
  const int fields = std::max<int>(max_fields, 1) + 1;  // slot max_fields+1 is the scratch field
  const int conds = std::max<int>(max_query_conditions, 1);
  const int sets = std::max<int>(max_query_sets, 1);
  const int attrs = std::max<int>(17, cfg_table_size);
  constexpr int kItems = 500;       // menu items of the text table
  // Index groups of one index file: enough for max_records in groups that
  // are half full after their split, and at least 4000.
  const int capacity = std::max<int>(cfg_group_capacity, 2);
  const double half_groups = std::max<double>(max_records, 0) / (capacity / 2) + 2;
  const int groups = static_cast<int>(std::clamp(half_groups, 4000.0, 32767.0));
  const int group_entries = std::max(512, capacity + 1);  // entries of the loaded group
  constexpr int kAccessList = 500;  // entries of the access-name list
  constexpr int kProcSteps = 10;
  constexpr int kHelpTopics = 1000;

  text_table.dim({3, kItems});
  printer_dev.dim({9});
  help_layout.dim({5, 30});  // a layout line per page row, and the selection line
  help_info.dim({9});
  help_key.dim({kHelpTopics});
  help_rec.dim({kHelpTopics});
  run_options.dim({20});
  field_file.dim({fields});
  proc_view.dim({kProcSteps});
  proc_screen.dim({kProcSteps});
  proc_flags.dim({kProcSteps});
  proc_table.dim({kProcSteps});
  proc_kind.dim({kProcSteps});
  proc_error.dim({kProcSteps});
  note_lines.dim({3});
  menu_items.dim({40});
  field_value.dim({fields});
  field_label.dim({fields});
  field_attr.dim({attrs, fields});
  field_mask.dim({fields});
  field_stmt.dim({fields});
  entry_text.dim({group_entries});
  entry_id.dim({group_entries});
  group_tab.dim({3, groups});
  group_key.dim({groups});
  acc_text.dim({kAccessList});
  acc_proc.dim({kAccessList});
  acc_mode.dim({kAccessList});
  acc_file.dim({kAccessList});
  acc_kind.dim({kAccessList});
  acc_note.dim({kAccessList});
  field_note.dim({fields});
  field_heading.dim({fields});
  form_col.dim({10, fields});  // form item i: row, column, width, -, field, style, section, 3 more
  form_label.dim({fields});
  sort_spec.dim({10, 3});
  break_spec.dim({std::max<int>(max_breaks, 1), 4});
  stmt_desc.dim({4, 2, fields});
  // The lookup table: lookup_last rows of up to lookup_space characters;
  // per definition (at most max_lookup_files) its copy names, at most half
  // as many, and after them the data file of the lookup file.
  const int lookups = std::max<int>(max_lookup_files, 1);
  const int copies = std::max(lookups / 2, 1);
  lookup_text.dim({std::max<int>(lookup_last, 1)});
  lookup_file.dim({lookups, 4});
  lookup_name.dim({lookups, copies + 3});
  lookup_map.dim({copies, lookups, 3});
  lookup_info.dim({lookups, 2});
  // The compiled query: a set lists at most one operand per condition with
  // a connector between; a selection file holds 5 sets of 20 entries and
  // 10 conditions, so the tables are never smaller than that.
  const int query_set_count = std::max(sets, 5);
  const int query_cond_count = std::max(conds, 10);
  query_terms.dim({std::max(2 * conds, 20), query_set_count});
  query_sets.dim({3, query_set_count});
  query_conds.dim({7, query_cond_count});
  query_flags.dim({query_cond_count});
  field_width.dim({fields});
  field_selected.dim({fields});
  upd_value.dim({fields});
  // Compiled compute statements: per statement (up to max_compute_fields)
  // its sets (max_compute_sets), the entries of a set (max_compute_ops) and
  // its operands (fewer than the entries of one set).
  const int statements = std::max<int>(max_compute_fields, 1);
  const int compute_sets = std::max<int>(max_compute_sets, 1);
  const int compute_entries = std::max<int>(max_compute_ops, 1);
  compute_code.dim({compute_entries, compute_sets, statements});
  compute_count.dim({compute_sets, statements});
  compute_ref.dim({2, compute_entries, statements});
  compute_text.dim({statements});
  // Slots 1-4 are F7-F10, slot 5 the file being browsed: (s,1) the screen
  // file, (s,2) the master's data view, (s,3) the key field name; (s,1) the
  // screen kind, (s,2) the key position in the index text.
  fkey_file.dim({5, 3});
  fkey_info.dim({5, 2});
}

}  // namespace zel
