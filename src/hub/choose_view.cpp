// Choosing a view: the title, the name prompt or the list of the access
// name's views, and what follows the menu.

#include "hub/hub.h"
#include "hub/view_prompt.h"
#include "shared/screen/help_viewer.h"
#include "shared/screen/line_editor.h"
#include "shared/views/screen_file.h"
#include "shared/state/screen_frame.h"
#include "shared/views/view_lookup.h"

namespace zel {
namespace {

const char* activity_title(const CommonState& st) {
  switch (st.run_options(9)) {
    case 11: return " *** DATA ENTRY *** ";
    case 12: return " *** AD_HOC REPORT *** ";
    case 13: return " *** REPORT PROCEDURE ***";
    default: return st.run_options(1) > 0 ? " *** SINGLE FILE REPORT *** " : " *** DATA ENTRY & AD_HOC REPORT *** ";
  }
}

}  // namespace

// Interactive work asks at the prompt and otherwise the options decide; the result leads to the
// typed name, to the list, or straight to opening a view chosen before. with_title makes a fresh
// start with the access count and error flag cleared.
Hub::Step Hub::choose_view(bool with_title) {
  CommonState& st = *st_;
  Screen& scr = host_->screen();
  if (with_title) {
    st.access_count = 0;
    error_flag_ = 0;
    close_all();
    st.title = activity_title(st);
    draw_frame(*host_);
  }
  st.log_name = st.adm_path + "LOGFILE.LOG";
  // Any positive value becomes 1, the value entry_menu compares with.
  if (st.run_options(1) > 0) st.run_options(1) = 1;
  bool names_listed = false;  // the list of names is on the screen under the prompt
  for (;;) {
    st.access_name = st.start_access;
    if (interactive()) {
      scr.put(st.msg_row - 1, st.win_col, std::string(static_cast<std::size_t>(st.win_width), ' '), Colour{0, 7});
      scr.put(st.msg_row - 1, st.win_col, "PRESS  F1  Key TO EXIT " + st.title, Colour{0, 7});
      st.run_options(7) = 0;
      st.return_code = 0;
      const ViewPromptResult r = view_name_prompt(*host_, "SCREEN", !search_failed_ && !came_back_);
      if (r.ended) return Step::zeltop;
      if (r.key_code == key_code::kHelp) {
        // Help gives back the screen it came from, the list included.
        const std::vector<Cell> shown = screen_cells(scr);
        help("0.06");
        if (names_listed) {
          put_back_cells(scr, shown);
          continue;
        }
        draw_frame(*host_);
        return Step::choose;
      }
    } else if (st.run_options(1) == 0 || st.run_options(9) == 12) {
      // With no prompt to set it, the activity comes from the options; both 1 and 3 lead on to the
      // list.
      st.activity = 1;
    } else if (st.run_options(9) == 13) {
      st.activity = 3;
    }
    // hand_to_jobs raises the option by 10. Here 22 goes back to 12, and the chosen view is opened
    // without asking.
    if (st.run_options(9) > 20) {
      st.run_options(9) = static_cast<std::int16_t>(st.run_options(9) - 10);
      return Step::open_chosen;
    }
    st.return_code = 0;
    if (st.activity == 0) return typed_view();
    st.run_options(7) = 0;
    // Built before activity 2 is told apart, because the prompt and the selection menu both work
    // from this list.
    const int listed = build_view_list(*host_);
    if (st.activity == 2) {
      // The list stays on the screen under the prompt; an access name
      // that owns no view is told so.
      names_listed = listed > 0;
      if (!names_listed) {
        std::string name = st.access_name;
        while (!name.empty() && name.back() == ' ') name.pop_back();
        show_message(*host_, "132-NO VIEW BELONGS TO ACCESS NAME " + name);
        draw_frame(*host_);
      }
      continue;
    }
    st.field_count = 0;
    for (int i = 1; i <= st.proc_error.upper(); ++i) st.proc_error(i) = 0;
    return listed_view();
  }
}

// A typed name: its administration entry and its screen file.
Hub::Step Hub::typed_view() {
  CommonState& st = *st_;
  st.screen_kind = 2;
  clear_message_area(*host_);
  const FoundView found = find_view(*host_, {}, [this](Host&, std::string_view topic) { help(std::string(topic).c_str()); });
  st.access_mode = found.right;
  st.saved_scr_name = st.scr_name;
  // Record 0 means no view to open; search_failed_ then changes how the next prompt is called.
  if (found.record == 0) {
    search_failed_ = found.failed;
    return Step::choose;
  }
  search_failed_ = false;
  count_screen_fields(*host_);
  // A negative count goes back without a message here; a count of 0 and a zero view_total are each
  // reported.
  if (st.field_count < 0) return Step::back_at_menu;
  const std::string name = without_extension(st.scr_name);
  if (st.field_count == 0) {
    show_message(*host_, "24-" + name + " IS EMPTY");
    return Step::back_at_menu;
  }
  if (st.view_total == 0) {
    show_message(*host_, "25-" + name + " CONTAINS ERRORS");
    return Step::back_at_menu;
  }
  return open_view(false);
}

// The selection menu over the list already built.
Hub::Step Hub::listed_view() {
  CommonState& st = *st_;
  for (;;) {
    // Flag 2 leaves for the top and flag 1 shows the menu again; any other value takes the choice.
    const MenuResult r = selection_menu(*host_);
    if (r.error_flag == 2) return Step::zeltop;
    if (r.error_flag == 1) continue;
    const bool report_procedure = st.activity == 3 && st.state_code == 6 && st.run_options(9) == 13;
    if (report_procedure || (st.access_mode == "DB" && st.run_options(9) == 12)) hand_to_jobs();
    return Step::open_chosen;
  }
}

Hub::Step Hub::after_menu_step() {
  CommonState& st = *st_;
  st.state_code = 0;
  // entry_menu sets 7 when F3 is pressed, and that leaves for the top; other codes return to the
  // menu.
  if (st.return_code != 7) return Step::back_at_menu;
  if (st.screen_kind == 1) st.master_scr_name.clear();
  return Step::zeltop;
}

Hub::Step Hub::back_at_menu_step() {
  CommonState& st = *st_;
  if (typed_or_single()) {
    // Like search_failed_, this changes the arguments of the next prompt call.
    came_back_ = true;
    return Step::choose;
  }
  close_all();
  // A running procedure comes back to the menu of report procedures.
  if (st.run_options(7) > 0) {
    // listed_view recognises a report procedure only with activity 3, so it has to be set before
    // that call.
    st.activity = 3;
    st.return_code = 9;
  }
  // The list built earlier is used again; build_view_list is not called on this way back.
  return listed_view();
}

// State code 6 and the raised option, 12 to 22 or 13 to 23, are set before ZELJOBS is started.
// When the program is not found, the second pass repeats the diskette request on a "MULTI " setup.
// After both passes the state code is cleared and ZELTOP is started instead.
void Hub::hand_to_jobs() {
  CommonState& st = *st_;
  st.state_code = 6;
  st.run_options(9) = static_cast<std::int16_t>(st.run_options(9) + 10);
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (st.disk_setup == "MULTI ") {
      clear_message_area(*host_);
      host_->screen().print("INSERT DISKETTE #3 IN DRIVE " + st.pgm_path.substr(0, 2) + ", PRESS ANY KEY TO PROCEED");
      host_->keyboard().wait(host_->screen());
    }
    if (host_->has_program("ZELJOBS")) host_->start(st.pgm_path + "ZELJOBS");
  }
  st.state_code = 0;
  start_.start_code = 0;
  host_->start(st.pgm_path + "ZELTOP");
}

}  // namespace zel
