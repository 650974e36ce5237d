#pragma once
// ZELORDER's program object. It is entered by state code: 118 starts
// report preparation with the output menu, 112 with the form choice, any other code without a menu (the
// destination chosen in ZELASK stands), 1 the help menu and 109 the file
// browser; -1 or less prepares nothing. Every path ends in a hand-over.

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "order/other_file.h"
#include "platform/screen.h"
#include "shared/state/host.h"

namespace zel {

class ViewFiles;

class Order : public Program {
 public:
  void run(Host& host) override;

 private:
  // A menu answer after the help and note-pad keys were served.
  struct Answer {
    int position = 0;
    int key = 0;
  };

  // order.cpp: start, dispatch and the hand-overs.
  [[noreturn]] void not_printed(int last_key);
  [[noreturn]] void start(std::string_view program);
  // A message with the pause; returns the key code of the key that ended it.
  int message_key(std::string_view text);
  Answer menu(std::initializer_list<int> items, std::string_view topic);
  // The view's screen after help, with the list type on the status line.
  void redraw_view();

  // output_menu.cpp
  void output_menu();
  void show_report_type();
  void list_type_menu();

  // form_choice.cpp: the form name, the name list, the drive, the form
  // read and checked; returns with the form loaded and run mode 0.
  void form_choice();
  [[noreturn]] void leave_form_choice(int key);

  // preparation.cpp
  [[noreturn]] void prepare();
  void procedure_options();
  // Step 5: the form destination; false when the report is not printed.
  bool form_destination();
  // Step 6: copies; false when the report is not printed.
  bool ask_copies();
  // Steps 7 to 11; false when the report is not printed.
  bool start_key_and_sort(ViewFiles& files);
  std::string start_key() const;

  // file_browser.cpp: the browser's story, from the saved view state to
  // the hand-over.
  [[noreturn]] void file_browser();
  // Steps 2 to 7 of choosing a file; false when the user left with `key`.
  bool choose_file(FileChoice& out, int& key);
  bool select_from_list(FileChoice& out);
  // True when the administration file registers the screen `name` for the
  // access name; the refusal is shown otherwise.
  bool registered(const std::string& name, FileChoice& out);
  bool open_and_show(const FileChoice& choice);
  bool show_position(int position);
  void draw_window();
  void draw_corner_map();
  void draw_fkey_line();
  void bind_function_key();
  // The current view's entry screen drawn again under the windows.
  void redraw_entry_screen();
  // Asks for a key and shows the first record whose key begins with it.
  void key_search(std::string_view topic, bool full_screen);
  void show_record(bool full_screen);
  // The saved view state back in the common state (the function-key table
  // and the note pad as the browser leaves them).
  void restore_view_state();
  [[noreturn]] void end_browser(int key);

  // help_menu.cpp
  [[noreturn]] void help_menu();
  void draw_help_box();
  void page_through();
  [[noreturn]] void leave_help();

  Host* host_ = nullptr;
  CommonState* st_ = nullptr;
  int start_code_ = 0;
  int last_key_ = 0;

  // The browser's and the help menu's own values.
  std::unique_ptr<CommonState> saved_;  // the current view's state
  std::unique_ptr<OtherFile> other_;
  int corner_ = 1;
  Colour window_{0, 7};
  int first_line_ = 0;  // the first of the shown fields in the window
  bool shifted_ = false;  // the right arrow shows what lies beyond the window
  int shown_ = 0;       // the position of the record shown; 0 none
};

}  // namespace zel
