#pragma once
// ZELORDER's program object. It is entered by state code: 118 starts
// report preparation with the output menu, 112 with the form choice, any other code without a menu (the
// destination chosen in ZELASK stands), 1 the help menu and 109 the file
// browser; -1 or less prepares nothing. Every path ends in a hand-over.

#include <initializer_list>
#include <string>
#include <string_view>

#include "shared/host.h"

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
  [[noreturn]] void help_menu();
  [[noreturn]] void file_browser();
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

  Host* host_ = nullptr;
  CommonState* st_ = nullptr;
  int start_code_ = 0;
  int last_key_ = 0;
};

}  // namespace zel
