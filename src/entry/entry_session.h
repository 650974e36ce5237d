#pragma once
// ZELENTRY's own variables for one run of the program, and the routines of
// its dialogs over them: the entry menu and its record operations, the
// form entry of one record, and finding and browsing records in key order.
// Everything else the program works on lies in the common state and in
// the view's open files; a new run starts with these variables empty.

#include <functional>
#include <string>
#include <string_view>

#include "entry/entry.h"
#include "shared/state/host.h"
#include "shared/screen/menu.h"
#include "shared/state/program_start.h"
#include "shared/state/record_correction.h"
#include "shared/views/record_update.h"
#include "shared/views/view_files.h"

namespace zel {

// How the form entry of one record ended.
enum class FormEnd {
  done,       // the last field was passed: the record is to be stored
  abandoned,  // F1: the record is dropped
};

// How a search of the index ended.
enum class SearchEnd {
  found,
  not_found,
  interrupted,  // F1, F2 or F3 was waiting on the keyboard
};

// How a field with an ASSIGN or COMPUTE statement gets its value.
enum class Assigned {
  value,  // the statement gives the value
  typed,  // no value applies: the user types the field
  kept,   // ELSE SKIP on an update: the field keeps its value
};
struct AssignedValue {
  Assigned how = Assigned::value;
  std::string value;   // the field's text, as wide as the field
  bool error = false;  // a computed value that is not usable (shown blinking)
};

// Thrown by end() while a record is corrected for another program.
struct CorrectionEnded {};

class EntrySession {
 public:
  EntrySession(Host& host, const ProgramStart& start);

  Host& host;
  CommonState& st;
  ViewFiles files;
  RecordUpdate upd;
  int start_code = 0;

  int key_code = 0;        // how the last input ended
  int menu_choice = 0;     // position of the chosen item in the current menu
  int assign_mode = 0;     // 1: ASSIGN statements for adding apply; 2: for updating
  int adding = 0;          // 1 while the add operations run (offers carried values)
  int reached = 0;         // highest field reached in the record being entered
  int first_enterable = 0; // first field of the record that can be typed
  bool compute_error = false;  // the last computed value was not usable
  MenuShown menu;          // where the menu on the screen takes its answer
  RunBatch batch;          // records and pages of one journaled change of a multi-record run
  // While a record is corrected for another program (correct()): F2 and
  // F3 end the correction instead of the program, F4 shows `form_help`
  // and `after_help` puts the caller's prompt back.
  bool correcting = false;
  std::string form_help = "2.02";
  std::function<void()> after_help;

  // --- start and hand-overs (entry.cpp) ---------------------------------
  // The hand-over entry: dispatches on state_code and never returns.
  [[noreturn]] void dispatch();
  // Ends the program: 110 to ZELHUB with return_code = key_code.
  [[noreturn]] void end();
  // Leaves without a task: to ZELTOP when return_code is 7, else 102 to ZELHUB.
  [[noreturn]] void leave_without_task();

  // --- the entry menu (entry_menu.cpp) ------------------------------------
  [[noreturn]] void menu_loop(bool redraw);
  void write_status_line();
  // The status line from win_col, win_width wide, as frame characters.
  void clear_status_line();
  // The status line as a black-on-white bar of blanks.
  void blank_status_bar();
  // Text on the status line at win_col, black on white.
  void status_text(std::string_view text);
  void blank_title_row();
  // The chosen item's code at the answer position of the menu.
  void echo_choice(int item);
  // Draws the empty form, or the shown record.
  void redraw();
  // The cancel menu (choice 10); returns to the entry menu.
  void cancel_menu(int item);
  // Choice 12: writes the index group and the control file back, closes
  // slots 1 and 3 and hands over to ZELORDER with 109.
  [[noreturn]] void leave_for_file_browser();

  // --- record operations (record_ops.cpp) ---------------------------------
  // Each returns to the menu loop; true: at its step 1 (status line and
  // menu shown again), false: at its step 2 (the choice read again).
  bool add_records(int item, bool many);
  bool copy_record(int item);
  bool update_record(int item);
  bool repeat_update(int item);
  bool delete_record(int item);
  // Stores the changed shown record ("UP") and ends the program when the
  // data file is full; false when the change was refused.
  bool store_as_update();
  void end_when_full();
  // Ends the change begun before an operation: a change done in full goes
  // to the journal and the files (commit_change); one that failed part-way
  // is dropped, so that the files and the counters stay as they were.
  bool acknowledge(bool done);

  // --- the correction of one record for another program (correction.cpp) --
  Correction correct(const CorrectionRequest& request);
  // Makes record `id`'s entry the current one; false when no entry holds it.
  bool locate_record(int id);

  // --- form entry of one record (form_entry.cpp) --------------------------
  FormEnd enter_record();
  // The value of field f's ASSIGN or COMPUTE statement (assigned_value.cpp).
  AssignedValue assigned_value(int f);
  // True when the walk passes field f by: not stored, no length, not
  // selected for an update, or hidden on an alternate screen.
  bool skipped(int f) const;
  // True when the user can be sent back to field f: not skipped and not
  // filled by a statement.
  bool enterable(int f) const;
  // Keeps an accepted value of n characters in field f.
  void keep_value(int f, const std::string& text, int n, bool record_change);

  // --- finding and browsing (record_search.cpp) ---------------------------
  // Key input and find (choice 2); true when a record is now shown.
  bool find_by_key(int item);
  // The next record in key order that passes the query (choice 7).
  SearchEnd next_record();
  // Finds the first entry whose key begins with the first n characters of
  // `key` (group keys compared on m characters).
  SearchEnd find(std::string_view key, int n, int m);
  // Shows the record just found: the record, the status line, and the key
  // in bright blue.
  void show_found_record();
  // Prints the field numbers over the form and clears the field selection
  // of fields a..b.
  void show_field_numbers(int a, int b);
  // Makes the shown record's entry the current one again after a hand-over
  // back into the program; false when it cannot be found (then no record
  // counts as shown).
  bool relocate_shown_record();
  // "36-... BAD DATA" and the end of the program when an entry's id lies
  // outside 1..last_id.
  void check_id(int position, int id);

  // --- multi-record update and delete (multi_update.cpp) ------------------
  // The run of run_mode 4 (update) or 5 (delete); ends with a hand-over.
  [[noreturn]] void multi_record_run();
  // Back to ZELASK with the code it left with (out_kind).
  [[noreturn]] void return_to_ask();

  // Field helpers.
  int field_len(int f) const;
  bool is_indexed(int f) const;
  // Row and first column of field f's input area.
  int input_row(int f) const;
  int input_col(int f) const;
  // Prints `text` at field f's input area in its colour (or `blink`).
  void print_area(int f, std::string_view text, bool blink = false);
};

}  // namespace zel
