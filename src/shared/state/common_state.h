#pragma once
// The common state: the one ordered block of variables that every program
// shares and passes on at every hand-over. Entries keep their fixed order and
// their names; integers are 16-bit, single reals float, double reals double,
// texts byte strings in the 8-bit character set. Arrays are 1-based and sized
// by dimension_arrays() from the configured limits when ZELTOP fills the state.

#include <cstdint>

#include "shared/state/state_array.h"

namespace zel {

struct CommonState {
  // 1: hand-over state code; also the calling mode of the shared input routines inside a program (0, 2, 6, 20)
  std::int16_t state_code = 0;
  // 2: drive and directory of the administration files
  Text adm_path;
  // 3: drive and directory of the program files
  Text pgm_path;
  // 4: access name given at start (copied into access_name)
  Text start_access;
  // 5: last scan line of the visible cursor (cursor shape)
  std::int16_t cursor_stop = 0;
  // 6: first row of the 3-row message and prompt area; the status line is the row above it
  std::int16_t msg_row = 0;
  // 7: row of the title line
  std::int16_t title_row = 0;
  // 8: index group capacity for a newly created file
  std::int16_t cfg_group_capacity = 0;
  // 9: configured limit copied to view_limit when a view is opened; ZELORDER caps a count with it
  std::int16_t cfg_view_limit = 0;
  // 10: index block length in 2-byte words
  std::int16_t block_words = 0;
  // 11: highest character code the line editor accepts as a typed character
  std::int16_t max_input_code = 0;
  // 12: two numbers closer than this compare equal (query evaluation, field checks, division)
  double num_tolerance = 0;
  // 13: configured count with which ZELHUB and ZELORDER size their tables
  std::int16_t cfg_table_size = 0;
  // 14: configured ZELHUB option switch
  std::int16_t cfg_hub_switch = 0;
  // 15: largest number of fields of a view; field slot max_fields+1 is a scratch slot
  std::int16_t max_fields = 0;
  // 16: replacement characters for xlat_from (typed keys and stored values)
  Text xlat_to;
  // 17: characters that are translated on input and before storing
  Text xlat_from;
  // 18: configuration text; characters 46-49 "MONO" select a monochrome display
  Text config;
  // 19: banner text shown by ZELHUB
  Text banner;
  // 20: "MULTI " when the programs are spread over several diskettes
  Text disk_setup;
  // 21: configured limit on the number of files handled together (report control files marked after a multi-record update, views in ZELHUB's index maintenance)
  std::int16_t cfg_file_limit = 0;
  // 22: number of the selected printer (index into printer_dev)
  std::int16_t printer_no = 0;
  // 23: largest number of records a data file may hold
  float max_records = 0;
  // 24: largest number of lookup files in one lookup definition
  std::int16_t max_lookup_files = 0;
  // 25: largest number of report break fields
  std::int16_t max_breaks = 0;
  // 26: largest number of parenthesis sets in a query
  std::int16_t max_query_sets = 0;
  // 27: largest number of conditions in a query
  std::int16_t max_query_conditions = 0;
  // 28: ZELPRINT: list lines per printed page
  std::int16_t print_page_lines = 0;
  // 29: last row inside the frame
  std::int16_t bottom_row = 0;
  // 30: printer model text ("OKI" selects special handling in ZELPRINT)
  Text printer_model;
  // 31: ZELPRINT: lines of one large glyph in its glyph file
  std::int16_t glyph_height = 0;
  // 32: ZELPRINT: characters per glyph row
  std::int16_t glyph_width = 0;
  // 33: ZELPRINT: largest number of large glyph letters per line
  std::int16_t glyph_max_letters = 0;
  // 34: largest number of fields in one compute statement ("11-MAXIMUM FIELDS (")
  std::int16_t max_compute_fields = 0;
  // 35: edit-mask class letters that denote digits; a mask of one pair with such a class covers the whole field
  Text numeric_classes;
  // 36: frame character: horizontal line
  Text frm_h;
  // 37: frame character: vertical line
  Text frm_v;
  // 38: frame character: top-left corner
  Text frm_tl;
  // 39: frame character: top-right corner
  Text frm_tr;
  // 40: frame character: bottom-left corner
  Text frm_bl;
  // 41: frame character: bottom-right corner
  Text frm_br;
  // 42: left column of the text window inside the frame
  std::int16_t win_col = 0;
  // 43: width of the text window
  std::int16_t win_width = 0;
  // 44: screen width in columns
  std::int16_t scr_width = 0;
  // 45: largest number of operations in one compute statement
  std::int16_t max_compute_ops = 0;
  // 46: largest number of parenthesis sets in one compute statement
  std::int16_t max_compute_sets = 0;
  // 47: operator characters of compute statements
  Text compute_ops;
  // 48: frame drawing style (2 = frame without its top line)
  std::int16_t frame_style = 0;
  // 49: highest drive letter the user may name
  Text last_drive;
  // 50: highest topic key of the help file
  Text help_last_key;
  // 51: greater than 0 when the help viewer may be called
  std::int16_t help_available = 0;
  // 52: drive and name of the help file
  Text help_name;
  // 53: record length of the help file
  std::int16_t help_reclen = 0;
  // 54: layout number of the help viewer (index into help_layout%)
  std::int16_t help_layout_no = 0;
  // 55: how ZELHUB chose the view: 0 name typed, 1 selection menu, 2 list of names only, 3 report procedure menu
  std::int16_t activity = 0;
  // 56: 0 = master screen of its data file; 1 = alternate screen of a master; 3 = special
  std::int16_t screen_kind = 0;
  // 57: title of the current activity
  Text title;
  // 58: adm_path + "LOGFILE.LOG"
  Text log_name;
  // 59: drive + name of the view's screen file (.SCR)
  Text scr_name;
  // 60: drive + name of the view's control file (.CTL)
  Text ctl_name;
  // 61: drive + name of the view's index file (.IND)
  Text ind_name;
  // 62: drive + name of the view's data file (.DAT)
  Text dat_name;
  // 63: screen file of the master view of an alternate screen
  Text master_scr_name;
  // 64: screen file name kept while another view is used
  Text saved_scr_name;
  // 65: number of fields of the view
  std::int16_t field_count = 0;
  // 66: sum kept by ZELHUB/ZELORDER (0 = nothing defined)
  std::int16_t view_total = 0;
  // 67: length of a data-file record
  std::int16_t dat_reclen = 0;
  // 68: length of the key field
  std::int16_t key_len = 0;
  // 69: highest record id in use (= number of records)
  std::int16_t last_id = 0;
  // 70: field number of the key field
  std::int16_t key_field = 0;
  // 71: number of index groups
  std::int16_t group_count = 0;
  // 72: next record id (1 = no records)
  std::int16_t next_id = 0;
  // 73: index group held in memory (0 none; -1 no groups exist)
  std::int16_t loaded_group = 0;
  // 74: number of entries in the access-name list
  std::int16_t access_count = 0;
  // 75: entries in the loaded index group
  std::int16_t loaded_count = 0;
  // 76: length of the text part of an index entry
  float ind_len = 0;
  // 77: number of records
  std::int16_t record_count = 0;
  // 78: key length recorded in the control file
  std::int16_t ctl_key_len = 0;
  // 79: largest number of entries in an index group
  std::int16_t group_capacity = 0;
  // 80: code passed back with a hand-over: the key that ended the previous program, or a calling mode (7 = multi-record update / end at ZELTOP, 9 = report procedure running, 2 = before handing to ZELORDER; 0 or less = no view context)
  std::int16_t return_code = 0;
  // 81: copy of cfg_view_limit taken when a view is opened
  std::int16_t view_limit = 0;
  // 82: 1 = loaded index group changed
  std::int16_t group_dirty = 0;
  // 83: 1 = control file must be rewritten; 2 = records are not stored (index rebuild)
  std::int16_t ctl_dirty = 0;
  // 84: rights of the access name: "AL" add/update/browse, "UP" update/browse, "BR" browse only, "DB"
  Text access_mode;
  // 85: position of the current access name in the access-name list
  std::int16_t access_index = 0;
  // 86: current report procedure
  std::int16_t procedure_no = 0;
  // 87: ZELHUB switch: 1 = a view was opened in this run
  std::int16_t hub_view_open = 0;
  // 88: current access name
  Text access_name;
  // 89: number of copies of a report (ZELORDER sets it, ZELPRINT repeats the report)
  std::int16_t copies = 0;
  // 90: drive letter of the data files; " " = the drive of the screen file
  Text data_drive;
  // 91: directory text inserted after the drive in every data file name
  Text data_dir;
  // 92: top of the range of entries compared in report view control files (".CTR", ); set outside the system
  std::int16_t ctr_entry_top = 0;
  // 93: largest number of lines read from a report procedure file; at most 5
  std::int16_t proc_line_limit = 0;
  // 94: current step of a report procedure
  std::int16_t proc_step = 0;
  // 95: number of steps of the report procedure
  std::int16_t proc_step_count = 0;
  // 96: current data-file record
  Text dat_rec;
  // 97: record read through slot 4 from another data file
  Text other_rec;
  // 98: not set by any of the five programs; declared for the order of the common state
  std::int16_t hub_switch = 0;
  // 99: ZELASK's own resume code (100, 101, 106)
  std::int16_t ask_state = 0;
  // 100: work position of a slot in a block
  std::int16_t slot_pos = 0;
  // 101: work block counter of the index rebuild and sort
  std::int16_t block_no = 0;
  // 102: number of report break fields (rows of break_spec%)
  std::int16_t break_count = 0;
  // 103: length of the sort key (0 = no sort order)
  std::int16_t sort_key_len = 0;
  // 104: number of report columns (form fields); -1 = none
  std::int16_t form_field_count = 0;
  // 105: length of the key value shown in the status line
  std::int16_t key_shown_len = 0;
  // 106: 1 = every field named by the compiled query is indexed (the query is decided on index entries)
  std::int16_t key_range_on = 0;
  // 107: operator of the key condition of the query (codes of : 1 equal; 2, 3 upper bounds; 4, 5 lower bounds; 6 none)
  std::int16_t key_op = 0;
  // 108: constant of the key condition of the query
  Text key_value;
  // 109: first index group found above an upper bound during a walk
  std::int16_t key_first_group = 0;
  // 110: ordinal position of the current record in key order
  std::int16_t browse_pos = 0;
  // 111: number of lookup tables
  std::int16_t lookup_count = 0;
  // 112: last lookup table
  std::int16_t lookup_last = 0;
  // 113: room for lookup table entries
  std::int16_t lookup_space = 0;
  // 114: selection file of the view (.SEL)
  Text sel_name;
  // 115: form file of the view (.FRM)
  Text frm_name;
  // 116: constant values of the compiled query
  Text query_values;
  // 117: query text; empty = no query
  Text query;
  // 118: first character of each field's edit mask, kept while masks are changed
  Text mask_first;
  // 119: ZELASK: 1 = its full options menu is showing
  std::int16_t options_shown = 0;
  // 120: output kind chosen in ZELASK (0 ad hoc report, 5 move/copy, other above 0 data extract); ZELENTRY hands it back as the state code after a multi-record update; above 0 sends ZELASK and ZELORDER on to ZELPACK
  std::int16_t out_kind = 0;
  // 121: 1 = a record is on the entry screen
  std::int16_t record_shown = 0;
  // 122: 1 = the last search found a record
  std::int16_t record_found = 0;
  // 123: 1 = a field selection is active
  std::int16_t fields_selected = 0;
  // 124: 1 = a multi-record update was asked for in ZELASK
  std::int16_t multi_flag = 0;
  // 125: run mode: 4 multi-record update, 5 multi-record delete (ZELENTRY), 3 utilities (ZELASK to ZELTOOLS); report destination in ZELORDER/ZELPRINT: 1 list on screen, 2 list on printer, 0 form on printer, -2 form on screen
  std::int16_t run_mode = 0;
  // 126: report width factor (1.0, or 1.65 for compressed print)
  float width_factor = 0;
  // 127: 1 = the sorted work file still matches the query and sort order
  std::int16_t sort_done = 0;
  // 128: text kept between report pages
  Text page_text;
  // 129: list type: 1 detail lines and totals, 2 detail lines only, 3 summary only
  std::int16_t report_type = 0;
  // 130: ZELORDER value
  std::int16_t order_value = 0;
  // 131: style of the field-number prompt (2 = two-digit numbers)
  std::int16_t input_style = 0;
  // 132: record id found by a lookup
  std::int16_t lookup_id = 0;
  // 133: (k,i) item/text table: (1,i) item code, (2,i) text, (3,i) "Y" = enabled; filled before the five programs run
  TextArray<2> text_table{"text_table"};
  // 134: (n) device name of printer n
  TextArray<1> printer_dev{"printer_dev"};
  // 135: (k,j) help viewer page layout j: (1) row, (2) column, (3) length, (4) column offset, (5) start
  IntArray<2> help_layout{"help_layout"};
  // 136: help file figures; (2) number of topics
  IntArray<1> help_info{"help_info"};
  // 137: topic keys of the help file
  TextArray<1> help_key{"help_key"};
  // 138: help file record number of each topic
  IntArray<1> help_rec{"help_rec"};
  // 139: run options set by the top menu: (1) single-file report, (7) report procedure running, (9) activity code, (10) number of choices, (16) menu set
  // (11): the step ZELJOBS has handed to ZELHUB while it runs a procedure (outside/jobs/zeljobs.h)
  IntArray<1> run_options{"run_options"};
  // 140: (f) third per-field text of the screen file
  TextArray<1> field_file{"field_file"};
  // 141: report procedure: view of each step
  TextArray<1> proc_view{"proc_view"};
  // 142: report procedure: screen name of each step
  TextArray<1> proc_screen{"proc_screen"};
  // 143: report procedure: option letters of each step ("W", "F", ...)
  TextArray<1> proc_flags{"proc_flags"};
  // 144: report procedure: table name of each step
  TextArray<1> proc_table{"proc_table"};
  // 145: report procedure: kind of each step ("A", ...)
  TextArray<1> proc_kind{"proc_kind"};
  // 146: report procedure: 1 = step in error
  IntArray<1> proc_error{"proc_error"};
  // 147: (i) the three lines of the note pad
  TextArray<1> note_lines{"note_lines"};
  // 148: item numbers (into text_table) of the menu being shown
  IntArray<1> menu_items{"menu_items"};
  // 149: (f) current value of field f
  TextArray<1> field_value{"field_value"};
  // 150: (f) label of field f as shown before its input area
  TextArray<1> field_label{"field_label"};
  // 151: (k,f) field attribute table, k = 1..17
  IntArray<2> field_attr{"field_attr"};
  // 152: (f) edit mask of field f (run-length pairs)
  TextArray<1> field_mask{"field_mask"};
  // 153: (f) statement of field f (ASSIGN, COMPUTE, TALLY, COMPUTE-DATE, LOOKUP; date format)
  TextArray<1> field_stmt{"field_stmt"};
  // 154: (i) text of index entry i of the loaded group
  TextArray<1> entry_text{"entry_text"};
  // 155: (i) record id of index entry i of the loaded group
  IntArray<1> entry_id{"entry_id"};
  // 156: (k,g) index group table: (1,g) first block, (2,g) entry count, (3,g) next group (0 = last)
  IntArray<2> group_tab{"group_tab"};
  // 157: (g) group key (10 characters)
  TextArray<1> group_key{"group_key"};
  // 158: access-name list: name and description
  TextArray<1> acc_text{"acc_text"};
  // 159: access-name list: procedure name
  TextArray<1> acc_proc{"acc_proc"};
  // 160: access-name list: rights ("AL", "UP", "BR")
  TextArray<1> acc_mode{"acc_mode"};
  // 161: access-name list: file name
  TextArray<1> acc_file{"acc_file"};
  // 162: access-name list: screen kind
  IntArray<1> acc_kind{"acc_kind"};
  // 163: access-name list: note
  TextArray<1> acc_note{"acc_note"};
  // 164: (f) text shown under field f after a lookup
  TextArray<1> field_note{"field_note"};
  // 165: (f) column heading of field f (label without its last character)
  TextArray<1> field_heading{"field_heading"};
  // 166: (k,i) report form columns
  IntArray<2> form_col{"form_col"};
  // 167: (i) label of report form column i
  TextArray<1> form_label{"form_label"};
  // 168: (i,k) sort key i: (1) field number (negative = descending), (2) start position in the field, (3) length
  IntArray<2> sort_spec{"sort_spec"};
  // 169: (i,k) break field i: (1) field number, (2) start position, (3) length, (4) 1 = new page at this break
  IntArray<2> break_spec{"break_spec"};
  // 170: statement descriptor per field: positions and mode (1 on adding, 2 on updating, 3 both) of an ASSIGN value and of its ELSE value (-1 = today / SKIP), 1000 + n for COMPUTE statement n, lookup kind (5 lookup check, 6 ...)
  IntArray<3> stmt_desc{"stmt_desc"};
  // 171: lookup table strings built by ZELHUB: entries of record id (2 bytes) and key text, in key order
  TextArray<1> lookup_text{"lookup_text"};
  // 172: (k,j) lookup definition k: (1) key field number (negative: alternate index), (2) key length + 2, (3) key position in the index text, (4) number of copy fields
  IntArray<2> lookup_file{"lookup_file"};
  // 173: (k,j) lookup definition k: (1) key name, (2) lookup file name (drive and name, padded to 10), (3 and up) copy field names
  TextArray<2> lookup_name{"lookup_name"};
  // 174: lookup definitions: per copy field the target field number and the position and length of its value in the lookup record
  IntArray<3> lookup_map{"lookup_map"};
  // 175: (k,j) lookup definition k: (2) record length of the lookup file's data file
  IntArray<2> lookup_info{"lookup_info"};
  // 176: compiled query: entries of each parenthesis set (condition number, 11 AND, 12 OR, -g sub-set)
  IntArray<2> query_terms{"query_terms"};
  // 177: compiled query: set sizes and evaluation state
  IntArray<2> query_sets{"query_sets"};
  // 178: compiled query: conditions (operands and comparison 1..6)
  IntArray<2> query_conds{"query_conds"};
  // 179: compiled query: 1 = substring-search condition
  IntArray<1> query_flags{"query_flags"};
  // 180: (f) report column width of field f (defaults to the field length)
  IntArray<1> field_width{"field_width"};
  // 181: (f) 1 = field f is selected for output; 2 = not selected but carries a statement
  IntArray<1> field_selected{"field_selected"};
  // 182: (f) value that a repeated or multi-record update puts into field f; empty = leave the field
  TextArray<1> upd_value{"upd_value"};
  // 183: compiled compute statements
  IntArray<3> compute_code{"compute_code"};
  // 184: compiled compute statements: counts
  IntArray<2> compute_count{"compute_count"};
  // 185: compiled compute statements: field references (position, length)
  IntArray<3> compute_ref{"compute_ref"};
  // 186: compiled compute statements: constants
  TextArray<1> compute_text{"compute_text"};
  // 187: ZELORDER: files assigned to function keys F7-F10
  TextArray<2> fkey_file{"fkey_file"};
  // 188: ZELORDER: data kept with those files
  IntArray<2> fkey_info{"fkey_info"};

  // True on a monochrome display: characters 46-49 of config are "MONO".
  bool monochrome() const { return config.size() >= 49 && config.compare(45, 4, "MONO") == 0; }

  // Sizes every array from the configured limits (max_fields and the other
  // configured entries must be set first). Contents are cleared.
  void dimension_arrays();
};

}  // namespace zel
