// ZELASK's start, its resume dispatch and every way out of it.

#include "ask/ask.h"

#include <memory>

#include "ask/ask_program.h"
#include "ask/query_prompt.h"
#include "shared/eval/query_key_range.h"
#include "ask/selection_table.h"
#include "ask/sub_dialogs.h"
#include "shared/screen/line_editor.h"
#include "shared/state/program_start.h"

namespace zel {

void register_ask(Host& host) {
  host.add_program("ZELASK", [] { return std::make_unique<Ask>(); });
}

void Ask::run(Host& host) {
  host_ = &host;
  st_ = &host.state();
  // The receivers of a report get the code exactly as it came, also the
  // -1 of a start without a task.
  start_code_ = st_->state_code;
  const ProgramStart ps = start_program(*st_);
  // Started without a task: straight on to the next program.
  if (ps.fresh) hand_over(0);
  // The state code is consumed; inside ZELASK it is the editor's mode.
  st_->state_code = 0;
  Next next;
  for (;;) next = step(next);
}

bool Ask::report_mode() const { return st_->return_code > 0; }

Ask::Next Ask::step(const Next& next) {
  switch (next.go) {
    case Go::kResume:
      return resume();
    case Go::kEntryStart:
      return entry_start();
    case Go::kEntryOptions:
      return entry_options();
    case Go::kReportStart:
      return report_start();
    case Go::kOutputMenu:
      return output_menu();
    case Go::kReportOptions:
      return report_options();
    case Go::kMultiMenu:
      return multi_menu();
    case Go::kQueryPrompt:
      return query_prompt_step();
    case Go::kSortOption:
      return sort_option_step();
    case Go::kLeave:
      return leave(next.key, next.from_prompt);
    case Go::kHandOver:
      hand_over(next.key);
  }
  return {};
}

// The point every dialog returns to: ask_state says where ZELASK resumes.
Ask::Next Ask::resume() {
  CommonState& st = *st_;
  if (st.ask_state == 106) {
    st.ask_state = 0;
    return {Go::kReportStart};
  }
  if (st.ask_state == 100) {
    st.ask_state = 0;
    return {report_mode() ? Go::kOutputMenu : Go::kEntryOptions};
  }
  return {report_mode() ? Go::kReportStart : Go::kEntryStart};
}

Ask::Next Ask::query_prompt_step() {
  st_->ask_state = 100;
  QueryPromptHooks hooks;
  hooks.redraw_screen = [this] { redraw_view(); };
  hooks.draw_status_line = [this] { status_line(); };
  const int key = query_prompt(*host_, hooks);
  return after_prompt(key);
}

Ask::Next Ask::sort_option_step() {
  st_->ask_state = 101;
  const int key = sort_option();
  st_->ask_state = 100;
  return after_prompt(key);
}

// The query prompt and the sort option come back through the resume
// dispatch; left with F2 or F3 they leave ZELASK, and no resume code is
// left behind for the next start.
Ask::Next Ask::after_prompt(int key) {
  if (key == key_code::kF2 || key == key_code::kF3) {
    st_->ask_state = 0;
    return {Go::kLeave, key, true};
  }
  return {Go::kResume};
}

Ask::Next Ask::after_dialog(int key, Go back) {
  if (key == key_code::kF2 || key == key_code::kF3) return {Go::kLeave, key};
  return {back};
}

DialogHooks Ask::hooks() {
  return {[this] { redraw_view(); }, [this] { status_line(); }};
}

Ask::Next Ask::shared_option(int position, Go back) {
  switch (position) {
    case 6: {
      const int key = load_table(*host_, hooks());
      highlight_selected();
      status_line();
      return after_dialog(key, back);
    }
    case 7:
      return after_dialog(save_table(*host_, hooks()), back);
    case 8:
      return after_dialog(delete_table(*host_, hooks()), back);
    case 9:
      printer_prompt();
      return {back};
    default:  // 10: the file browser of ZELORDER
      st_->state_code = 109;
      start("ZELORDER");
  }
}

// Leaving with F2 or F3 (also items 76 and 78 and an empty output menu).
Ask::Next Ask::leave(int key, bool from_prompt) {
  CommonState& st = *st_;
  if (!report_mode()) hand_over(key);
  if (st.run_mode == 3) {
    st.run_mode = 0;
    if (from_prompt) host_->files().close(4);
  } else if (st.multi_flag == 1) {
    // The next entry starts in the multi-record update menu.
    st.multi_flag = 0;
    st.return_code = 7;
  }
  if (key == key_code::kF2) return {Go::kReportStart};
  st.return_code = static_cast<std::int16_t>(key);
  if (st.run_mode >= 4) {
    st.state_code = 0;
    host_->files().close_all();
  } else {
    st.state_code = 103;
  }
  if (st.out_kind == 0) start("ZELHUB");
  host_->files().close_all();
  st.state_code = 30;
  start("ZELPACK");
}

// The end of a successful dialog: the next program by mode and run mode.
void Ask::hand_over(int key) {
  CommonState& st = *st_;
  if (!report_mode()) {
    if (key == key_code::kF3) {
      st.state_code = 105;
      st.return_code = 7;
      start("ZELHUB");
    }
    st.state_code = 107;
    start("ZELENTRY");
  }
  st.browse_pos = 1;
  st.key_range_on = 0;
  st.key_op = 0;
  st.key_first_group = 0;
  if (!st.query.empty()) derive_query_key_range(st);
  // These receivers get the state code ZELASK was started with.
  st.state_code = static_cast<std::int16_t>(start_code_);
  if (st.run_mode == 3) start("ZELTOOLS");
  if (st.run_mode > 3) start("ZELENTRY");
  if (st.return_code != 7 && st.return_code != 9) st.return_code = 2;
  if (st.run_mode == -1) st.run_mode = 0;
  start("ZELORDER");
}

void Ask::start(std::string_view program) { host_->start(st_->pgm_path + std::string(program)); }

}  // namespace zel
