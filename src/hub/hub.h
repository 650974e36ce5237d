#pragma once
// ZELHUB: the program through which every piece of work on a view begins
// and ends. It asks which view to work with (a typed name, the list of
// names, the selection menu or a report procedure), checks the view, opens
// its files, offers the data entry and ad hoc report menu and hands control
// on; when data entry ends it writes the control file and reports the
// record count.

#include <memory>
#include <string>

#include "shared/state/host.h"
#include "shared/state/program_start.h"
#include "shared/views/view_files.h"

namespace zel {

class Hub : public Program {
 public:
  void run(Host& host) override;

 private:
  // The steps of ZELHUB's story; each returns the step that follows.
  enum class Step {
    choose,           // choosing a view afresh
    choose_after_log, // choosing a view from its log file name (back from ZELJOBS)
    selection_menu,   // the selection menu from the list already built
    open_chosen,      // opening a chosen view from its first step
    open_again,       // opening the current view again from its third step
    open_files_menu,  // opening the view's files, then the menu
    menu,             // the data entry and ad hoc report menu
    set_up_buffers,   // binding the record buffers after a hand-over back
    end_entry,        // ending data entry
    after_menu,
    back_at_menu,
    reject,           // a rejected view: start over
    zeltop,
  };

  Step dispatch();
  Step set_up_record_buffers();
  [[noreturn]] void reject_view();
  Step after_index_update();
  Step after_data_entry();
  // Choosing a view.
  Step choose_view(bool with_title);
  Step typed_view();
  Step listed_view();
  // Opening a view.
  Step open_view(bool from_first_step);
  Step check_and_open();
  bool open_view_files();
  void disk_space_test();
  // The data entry and ad hoc report menu.
  Step entry_menu();
  int ask_menu_option();
  Step hand_over_for_reports();
  Step end_data_entry();
  Step after_menu_step();
  Step back_at_menu_step();
  // Report procedures.
  bool take_procedure_step();
  Step list_failed_steps();
  [[noreturn]] void hand_to_jobs();

  void help(const char* topic);
  // Closes every file slot; the view's files are then opened again when next needed.
  void close_all();
  bool interactive() const;
  bool typed_or_single() const;

  // The view's file routines, made when the view's files are first needed.
  ViewFiles& view_files();

  Host* host_ = nullptr;
  std::unique_ptr<ViewFiles> view_files_;
  CommonState* st_ = nullptr;
  ProgramStart start_;
  int error_flag_ = 0;  // 0 none, 1 error or redisplay, 2 end
  int last_key_ = 0;    // the key that ended the last input
  bool search_failed_ = false;
  bool came_back_ = false;  // back at the name prompt from a view
};

}  // namespace zel
