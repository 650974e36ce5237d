/*
 * Ties setting names, as text, to the members of CommonState they stand for, so that a setting can
 * be found by name or the whole list walked in order. Entries hold pointers to members, not
 * values: a caller applies one to the CommonState it works on. Number settings mostly carry a
 * lowest and a highest value, but nothing here compares a value with them; that is left to whoever
 * uses the entry. The limit of 32766 for max_records leaves room for the id after the last record,
 * 32767, in the 16-bit next_id.
 */
#include "outside/settings.h"

#include <array>

namespace zel {
namespace {

using S = CommonState;

// In the order of the common state.
const std::array kScalars = {
    ScalarSetting{"adm_path", &S::adm_path},
    ScalarSetting{"pgm_path", &S::pgm_path},
    ScalarSetting{"cursor_stop", &S::cursor_stop, 0, 15},
    ScalarSetting{"msg_row", &S::msg_row, 3, 23},
    ScalarSetting{"title_row", &S::title_row, 1, 25},
    ScalarSetting{"cfg_group_capacity", &S::cfg_group_capacity, 2, 100},
    ScalarSetting{"cfg_view_limit", &S::cfg_view_limit, 10, 4000},
    ScalarSetting{"block_words", &S::block_words, 32, 4096},
    ScalarSetting{"max_input_code", &S::max_input_code, 126, 255},
    ScalarSetting{"num_tolerance", &S::num_tolerance, 0, 1},
    ScalarSetting{"cfg_table_size", &S::cfg_table_size, 6, 16},
    ScalarSetting{"cfg_hub_switch", &S::cfg_hub_switch, 0, 1},
    ScalarSetting{"max_fields", &S::max_fields, 1, 250},
    ScalarSetting{"xlat_to", &S::xlat_to},
    ScalarSetting{"xlat_from", &S::xlat_from},
    ScalarSetting{"config", &S::config},
    ScalarSetting{"banner", &S::banner},
    ScalarSetting{"disk_setup", &S::disk_setup},
    ScalarSetting{"cfg_file_limit", &S::cfg_file_limit, 1, 500},
    ScalarSetting{"printer_no", &S::printer_no, 1, 9},
    ScalarSetting{"max_records", &S::max_records, 1, 32766},
    ScalarSetting{"max_lookup_files", &S::max_lookup_files, 1, 20},
    ScalarSetting{"max_breaks", &S::max_breaks, 1, 5},
    ScalarSetting{"max_query_sets", &S::max_query_sets, 1, 50},
    ScalarSetting{"max_query_conditions", &S::max_query_conditions, 1, 100},
    ScalarSetting{"print_page_lines", &S::print_page_lines, 10, 250},
    ScalarSetting{"bottom_row", &S::bottom_row, 3, 25},
    ScalarSetting{"printer_model", &S::printer_model},
    ScalarSetting{"glyph_height", &S::glyph_height, 1, 25},
    ScalarSetting{"glyph_width", &S::glyph_width, 1, 40},
    ScalarSetting{"glyph_max_letters", &S::glyph_max_letters, 1, 40},
    ScalarSetting{"max_compute_fields", &S::max_compute_fields, 1, 50},
    ScalarSetting{"numeric_classes", &S::numeric_classes},
    ScalarSetting{"frm_h", &S::frm_h},
    ScalarSetting{"frm_v", &S::frm_v},
    ScalarSetting{"frm_tl", &S::frm_tl},
    ScalarSetting{"frm_tr", &S::frm_tr},
    ScalarSetting{"frm_bl", &S::frm_bl},
    ScalarSetting{"frm_br", &S::frm_br},
    ScalarSetting{"win_col", &S::win_col, 1, 80},
    ScalarSetting{"win_width", &S::win_width, 20, 80},
    ScalarSetting{"scr_width", &S::scr_width, 40, 80},
    ScalarSetting{"max_compute_ops", &S::max_compute_ops, 2, 100},
    ScalarSetting{"max_compute_sets", &S::max_compute_sets, 1, 50},
    ScalarSetting{"compute_ops", &S::compute_ops},
    ScalarSetting{"frame_style", &S::frame_style, 0, 2},
    ScalarSetting{"last_drive", &S::last_drive},
    ScalarSetting{"help_last_key", &S::help_last_key},
    ScalarSetting{"help_available", &S::help_available, 0, 99},
    ScalarSetting{"help_name", &S::help_name},
    ScalarSetting{"help_reclen", &S::help_reclen, 0, 32767},
    ScalarSetting{"help_layout_no", &S::help_layout_no, 0, 99},
    ScalarSetting{"data_drive", &S::data_drive},
    ScalarSetting{"data_dir", &S::data_dir},
    ScalarSetting{"ctr_entry_top", &S::ctr_entry_top, 1, 200},
    ScalarSetting{"proc_line_limit", &S::proc_line_limit, 1, 5},
    ScalarSetting{"lookup_last", &S::lookup_last, 1, 32767},
    ScalarSetting{"lookup_space", &S::lookup_space, 10, 32767},
    ScalarSetting{"input_style", &S::input_style, 0, 2},
};

// The size of the table is deduced from its entries, so a new one needs no count changed, but each
// must be written as an ArraySetting for the deduction to work.
const std::array kArrays = {
    ArraySetting{"printer_dev", &S::printer_dev, 1},
    ArraySetting{"help_layout", &S::help_layout, 2},
    ArraySetting{"help_info", &S::help_info, 1},
    ArraySetting{"help_key", &S::help_key, 1},
    ArraySetting{"help_rec", &S::help_rec, 1},
    ArraySetting{"run_options", &S::run_options, 1},
};

}  // namespace

// The span refers to the static table and copies nothing, so callers may keep it, or a pointer to
// an entry, while the program runs.
std::span<const ScalarSetting> scalar_settings() { return kScalars; }
std::span<const ArraySetting> array_settings() { return kArrays; }

// Names are compared exactly, case included: "win_col" finds its entry, "WIN_COL" gives null. The
// search goes from the top, so if a name were listed twice the later entry would never be found.
const ScalarSetting* find_scalar_setting(std::string_view name) {
  for (const auto& s : kScalars)
    if (s.name == name) return &s;
  // Null is the answer for an unknown name and also for one that stands in the array table, such
  // as "run_options"; a caller that accepts both kinds has to ask both lookups.
  return nullptr;
}

// Searches the array table alone, by the same exact comparison; the result must be tested for null
// before use.
const ArraySetting* find_array_setting(std::string_view name) {
  for (const auto& a : kArrays)
    if (a.name == name) return &a;
  return nullptr;
}

}  // namespace zel
