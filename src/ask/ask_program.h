#pragma once
// ZELASK's program object. It works in entry mode (return_code 0 or less:
// called from data entry, ends in ZELENTRY or ZELHUB) or in report mode
// (return_code above 0: called for output, ends in ZELORDER, ZELENTRY,
// ZELTOOLS, ZELPACK or ZELHUB); return_code 7 is the multi-record update.
// Every dialog returns where the user goes next; the run loop follows until
// a hand-over ends the program. The members are split by dialog family
// over the files of src/ask/.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "ask/dialog_hooks.h"
#include "shared/state/host.h"
#include "shared/screen/menu.h"

namespace zel {

class Ask : public Program {
 public:
  void run(Host& host) override;

 private:
  // The places a dialog can send the user to.
  enum class Go {
    kResume,         // the resume dispatch on ask_state
    kEntryStart,     // entry-mode start
    kEntryOptions,   // the options menu of entry mode
    kReportStart,    // report-mode start
    kOutputMenu,     // the output menu (or what replaces it)
    kReportOptions,  // the options menu of report mode
    kMultiMenu,      // the multi-record update menu
    kQueryPrompt,
    kSortOption,
    kLeave,     // leaving with `key` (F2 or F3)
    kHandOver,  // the end of a successful dialog, `key` the last key
  };
  struct Next {
    Go go = Go::kResume;
    int key = 0;
    bool from_prompt = false;  // leaving from the query prompt or the sort option
  };

  // A menu answer after the help and note-pad keys were served.
  struct Answer {
    int position = 0;  // 1-based position in the menu's list; 0 none
    int key = 0;       // how the answer was ended
    std::string typed;
  };

  // ask.cpp: start, dispatch and every way out.
  Next step(const Next& next);
  Next resume();
  Next query_prompt_step();
  Next sort_option_step();
  Next after_prompt(int key);
  Next leave(int key, bool from_prompt);
  [[noreturn]] void hand_over(int key);
  [[noreturn]] void start(std::string_view program);
  bool report_mode() const;
  // F2 or F3 from a sub-dialog leaves ZELASK; any other ending goes `back`.
  Next after_dialog(int key, Go back);
  // Positions 6 to 10 of both options menus: the selection tables, the
  // printer number and the file browser; `back` is the menu to return to.
  Next shared_option(int position, Go back);
  // What the table and form dialogs ask of ZELASK: the view redrawn, the
  // status line.
  DialogHooks hooks();

  // menu_answer.cpp: showing a menu and the keys every menu shares.
  Answer menu(std::initializer_list<int> items, int header, std::string_view topic,
              const std::function<void()>& after_show = {}, const std::function<void()>& after_help = {});
  bool any_enabled(std::initializer_list<int> items) const;

  // ask_screen.cpp: field numbers, selection and the status line.
  bool usable(int f) const;
  void show_field_numbers();
  void highlight_selected();
  void draw_number(int f, int fg);
  void draw_input_area(int f);
  void select_field(const std::string& typed);
  void close_field_selection();
  void close_entry_selection();
  void status_line();
  void status_title(int item);
  void repaint_title_bar();
  void redraw_view();
  // A line of frame characters across the status row with `text` at
  // win_col + `offset` (the title of a sub-dialog), in reverse video.
  void status_banner(const std::string& text, int offset);
  // The status row's corner: "nn IS ACTIVE" for the current field f, or
  // the frame line when there is none.
  void active_note(int f);
  // One key, with the cursor shown while it is waited for.
  Key wait_key();
  // A menu answer without its blanks and "_" fill.
  static std::string answer_text(const std::string& typed);
  // The number typed in a menu answer, 0 when there is none.
  static int typed_number(const std::string& typed);

  // entry_options.cpp
  Next entry_start();
  Next entry_options();

  // report_menus.cpp
  Next report_start();
  void procedure_step();
  Next output_menu();
  Next report_options();
  void report_type_menu();

  // cancel_menu.cpp
  void cancel_menu();

  // multi_update_menu.cpp
  Next multi_menu();
  Next confirm();

  // printer_prompt.cpp
  void printer_prompt();

  // sort_option.cpp: the sort keys and breaks; the key that ended it.
  int sort_option();
  void sort_status();
  bool make_key(int f);
  void set_break(int f, int page);
  int key_part(int f, int k);
  bool finish_sort();
  void show_sort_order();

  // layout_menu.cpp
  struct LayoutColumns {
    int length = 0;  // the first column of each input area
    int length_width = 2;
    int format = 0;
    int heading = 0;
  };
  void layout_menu();
  LayoutColumns layout_line(int f);
  std::string format_text(int f) const;
  int layout_item(int f, int item);
  int report_heading();
  int layout_key(int key);
  bool finish_layout();

  // totals_menu.cpp
  void totals_menu();
  void list_total_kinds(int current);

  Host* host_ = nullptr;
  CommonState* st_ = nullptr;
  int start_code_ = 0;   // the state code ZELASK was started with, as it came
  int first_shown_ = 0;  // the field range the field-number display redraws
  int last_shown_ = 0;
  bool upd_again_ = false;
  MenuShown last_menu_;  // where the last menu took its answer  // a multi-record update was already asked to be confirmed
};

}  // namespace zel
