/*
 * Runs the hub as a chain of steps: each handler does its part of the work and returns the step
 * that follows, and run loops over them without end. The first step comes from dispatch, which
 * reads what the common state carries over: state code, run options and return code. The loop is
 * left by starting another program through the host, ZELHUB itself included. A rejected view takes
 * that last way: reject_view stores 200, 201 or 202 and dispatch turns the code back into a step.
 */
#include "hub/hub.h"

#include "hub/view_prompt.h"
#include "shared/screen/help_viewer.h"
#include "shared/views/screen_file.h"
#include "shared/state/screen_frame.h"

namespace zel {

void Hub::run(Host& host) {
  host_ = &host;
  st_ = &host.state();
  start_ = start_program(*st_);
  st_->run_mode = 0;
  if (start_.fresh) host.start(st_->pgm_path + "ZELTOP");
  Step step = dispatch();
  for (;;) {
    switch (step) {
      case Step::choose: step = choose_view(true); break;
      case Step::choose_after_log: step = choose_view(false); break;
      case Step::selection_menu: step = listed_view(); break;
      case Step::open_chosen: step = open_view(true); break;
      case Step::open_again: step = check_and_open(); break;
      case Step::open_files_menu: step = open_view_files() ? Step::menu : Step::after_menu; break;
      case Step::menu: step = entry_menu(); break;
      case Step::set_up_buffers: step = set_up_record_buffers(); break;
      case Step::end_entry: step = end_data_entry(); break;
      case Step::after_menu: step = after_menu_step(); break;
      case Step::back_at_menu: step = back_at_menu_step(); break;
      case Step::reject: reject_view(); break;
      case Step::zeltop: host.start(st_->pgm_path + "ZELTOP");
    }
  }
}

// The dispatch on start: the first rule that applies decides.
Hub::Step Hub::dispatch() {
  CommonState& st = *st_;
  const int ro9 = st.run_options(9);
  if (ro9 == 22 || ro9 == 23) {
    close_all();
    error_flag_ = 0;
    if (ro9 == 23) st.activity = 3;
    return Step::choose_after_log;
  }
  switch (st.state_code) {
    case 200: st.state_code = 0; return Step::choose;
    case 201: st.state_code = 0; return Step::back_at_menu;
    case 202: st.state_code = 0; return Step::open_chosen;
    case 104:
      st.dat_rec.clear();
      st.return_code = 0;
      return after_index_update();
    default: break;
  }
  // The procedure counter decides here. With three steps, 4 lists the failures and 2 or 3 opens
  // that step's view; 1 falls through with the state code now 0, so the test for codes below 100
  // opens the files and shows the menu.
  if (st.run_options(7) > 0) {
    st.state_code = 0;
    if (st.return_code == 7) return Step::zeltop;
    st.return_code = 9;
    close_all();
    if (st.proc_step > st.proc_step_count) return list_failed_steps();
    if (st.proc_step > 1) return Step::open_chosen;
  }
  const int sc = st.state_code;
  if (sc == 103 && (st.run_options(9) != 0 || st.run_options(1) != 0)) {
    close_all();
    st.return_code = static_cast<std::int16_t>(typed_or_single() ? 7 : 0);
    return Step::zeltop;
  }
  if (sc == 160) {
    st.state_code = 0;
    return Step::open_again;
  }
  if (sc < 100) return Step::open_files_menu;
  if (sc == 103) {
    last_key_ = st.return_code;
    st.state_code = 0;
    return Step::set_up_buffers;
  }
  // These codes stay in the state, unlike 103, because set_up_record_buffers still has to tell 110
  // from the others.
  if (sc == 105 || sc == 107 || sc == 109 || sc == 110) {
    last_key_ = st.return_code;
    return Step::set_up_buffers;
  }
  last_key_ = 0;
  return sc == 100 ? Step::menu : Step::set_up_buffers;
}

ViewFiles& Hub::view_files() {
  if (!view_files_) view_files_ = std::make_unique<ViewFiles>(*host_);
  return *view_files_;
}

Hub::Step Hub::set_up_record_buffers() {
  view_files().compute_geometry();
  if (st_->state_code == 110 || last_key_ == 7) {
    st_->state_code = 0;
    return Step::end_entry;
  }
  return Step::menu;
}

// For a procedure, marks the current step as failed and moves on: if step 2 of 3 is rejected, the
// restart opens step 3. Once the counter passes the last step, opening finds none left and lists
// the failures. Otherwise 200 asks for a view afresh and 201 goes back to the menu.
void Hub::reject_view() {
  CommonState& st = *st_;
  if (st.run_options(7) > 0) {
    error_flag_ = 0;
    st.proc_error(st.proc_step) = 1;
    ++st.proc_step;
    st.state_code = 202;
  } else {
    st.state_code = static_cast<std::int16_t>(typed_or_single() ? 200 : 201);
  }
  host_->start(st.pgm_path + "ZELHUB");
}

void Hub::help(const char* topic) {
  if (st_->help_available > 0) show_help(*host_, topic);
}

// Closing every file also ends the pass in which the view's files were
// opened, so that the next use opens them again.
void Hub::close_all() {
  host_->files().close_all();
  st_->hub_view_open = 0;
}

bool Hub::interactive() const { return st_->run_options(9) == 0; }

bool Hub::typed_or_single() const { return st_->activity == 0 || st_->access_count <= 1; }

}  // namespace zel
