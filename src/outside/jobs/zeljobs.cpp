// ZELJOBS (declared in zeljobs.h): a report procedure run step by step.

#include "outside/jobs/zeljobs.h"

#include <algorithm>
#include <utility>

#include "outside/jobs/step_check.h"
#include "shared/views/adm_record.h"
#include "shared/state/convert.h"
#include "shared/forms/procedure_file.h"
#include "shared/views/screen_file.h"
#include "shared/state/screen_frame.h"

namespace zel {
namespace {

constexpr int kAdmSlot = 5;
constexpr int kFirstStepRow = 5;

class Jobs : public Program {
 public:
  explicit Jobs(JobsRun* run) : run_(run) {}

  void run(Host& host) override {
    host_ = &host;
    st_ = &host.state();
    CommonState& st = *st_;
    const int ro9 = st.run_options(9);
    if (st.state_code == 6 && ro9 == 23) begin();
    if (st.state_code == 6 && ro9 == 22) report_view();
    if (st.run_options(kJobsStepOption) > 0 && st.run_options(7) > 0) step_ended();
    if (st.state_code <= -1 && run_ != nullptr) from_command_line();
    // Nothing to run: back to the top menu.
    st.run_options(kJobsStepOption) = 0;
    st.state_code = 0;
    host.start(st.pgm_path + "ZELTOP");
  }

 private:
  bool unattended() const { return run_ != nullptr; }

  // The procedure as its lists name it: its screen name up to the first blank.
  std::string procedure_name() const {
    const CommonState& st = *st_;
    if (st.access_index < 1 || st.access_index > st.acc_proc.upper()) return "?";
    return name_to_blank(st.acc_proc(st.access_index));
  }

  // A procedure handed over by ZELHUB (or read from the command line):
  // every step is checked, the faulty ones are marked failed, and the
  // first sound one is run.
  [[noreturn]] void begin() {
    CommonState& st = *st_;
    st.state_code = 0;
    st.run_options(kJobsStepOption) = 0;
    host_->files().close_all();
    if (unattended()) {
      run_->steps.assign(static_cast<std::size_t>(std::max<int>(st.proc_step_count, 0)), StepOutcome{});
      run_->messages.clear();
    }
    for (int s = 1; s <= st.proc_step_count; ++s)
      if (!step_fault(*host_, s, unattended()).empty()) st.proc_error(s) = 1;
    take_step(1);
  }

  // The next step from `from` on that is not marked failed goes to
  // ZELHUB, which opens its view and hands it to the report programs.
  [[noreturn]] void take_step(int from) {
    CommonState& st = *st_;
    host_->files().close_all();
    int s = std::max(from, 1);
    while (s <= st.proc_step_count && st.proc_error(s) == 1) ++s;
    if (s > st.proc_step_count) finish();
    st.proc_step = static_cast<std::int16_t>(s);
    st.run_options(kJobsStepOption) = static_cast<std::int16_t>(s);
    st.run_options(7) = 1;
    if (st.run_options(9) < 20) st.run_options(9) = static_cast<std::int16_t>(st.run_options(9) + 10);
    st.state_code = 0;
    st.return_code = 9;
    if (!unattended()) show_steps(s);
    host_->start(st.pgm_path + "ZELHUB");
  }

  // Back from a step: ZELHUB, ZELASK, ZELORDER or ZELPRINT has moved
  // proc_step on (and marked the step failed when its report was not
  // made). The messages a run without a user met belong to the step.
  [[noreturn]] void step_ended() {
    CommonState& st = *st_;
    const int s = st.run_options(kJobsStepOption);
    st.run_options(kJobsStepOption) = 0;
    host_->files().close_all();
    if (unattended() && s >= 1 && s <= static_cast<int>(run_->steps.size())) {
      StepOutcome& o = run_->steps[static_cast<std::size_t>(s - 1)];
      o.messages = std::move(run_->messages);
      run_->messages.clear();
      // A message in a run without a user is a report not made as asked
      // (a printer that cannot be used, a question no one answers).
      if (!o.messages.empty()) st.proc_error(s) = 1;
    }
    // F3 (7) at a report on the screen leaves the procedure, as it leaves
    // one that ZELHUB runs: to the top menu.
    if (!unattended() && st.return_code == 7) {
      st.state_code = 0;
      host_->start(st.pgm_path + "ZELTOP");
    }
    take_step(std::max<int>(st.proc_step, s + 1));
  }

  // What became of every step.
  std::vector<StepOutcome> outcomes() {
    CommonState& st = *st_;
    std::vector<StepOutcome> out;
    for (int s = 1; s <= st.proc_step_count; ++s) {
      StepOutcome o;
      if (unattended() && s <= static_cast<int>(run_->steps.size())) o = run_->steps[static_cast<std::size_t>(s - 1)];
      o.step = s;
      o.text = step_text(st, s);
      o.flags = st.proc_flags(s);
      if (st.proc_error(s) == 1) {
        o.made = false;
        o.result = step_fault(*host_, s, unattended());
        if (o.result.empty()) o.result = o.messages.empty() ? step_not_made(*host_, s) : o.messages.front();
      } else {
        o.made = true;
        o.result = step_output_on_screen(st, s) ? "SHOWN ON THE SCREEN" : "PRINTED ON " + printer_text(*host_);
      }
      out.push_back(std::move(o));
    }
    return out;
  }

  // Every step has been taken. On the terminal the steps are listed with
  // their outcome; ZELHUB then gets the procedure back with every step
  // passed, lists the failed ones and shows the menu of procedures. A run
  // from the command line ends zel: 0 when every report was made.
  [[noreturn]] void finish() {
    CommonState& st = *st_;
    st.run_options(kJobsStepOption) = 0;
    host_->files().close_all();
    std::vector<StepOutcome> list = outcomes();
    const bool all_made = std::all_of(list.begin(), list.end(), [](const StepOutcome& o) { return o.made; });
    if (unattended()) {
      run_->steps = std::move(list);
      run_->finished = true;
      host_->end(all_made ? 0 : 1);
    }
    show_outcomes(list);
    st.proc_step = static_cast<std::int16_t>(st.proc_step_count + 1);
    st.run_options(7) = 1;
    if (st.run_options(9) < 20) st.run_options(9) = static_cast<std::int16_t>(st.run_options(9) + 10);
    st.state_code = 0;
    st.return_code = 9;
    host_->start(st.pgm_path + "ZELHUB");
  }

  // --- The screen of a procedure run ------------------------------------

  void show_title() {
    CommonState& st = *st_;
    draw_frame(*host_);
    const std::string title = "*** REPORT PROCEDURE " + procedure_name() + " ***";
    host_->screen().put(2, std::max(1, (st.scr_width - static_cast<int>(title.size())) / 2 + 1), title, Colour{9, 0});
  }

  // A step's line and, below it, what is known of it; a long text goes on
  // on the next row. Returns the row after it.
  int show_step(int row, int step, const std::string& state) {
    CommonState& st = *st_;
    Screen& scr = host_->screen();
    const int width = st.win_width - 4;
    std::string head = int_text(step) + ". " + step_text(st, step);
    if (st.proc_flags(step).find_first_not_of(' ') != std::string::npos) head += "  OPTIONS " + st.proc_flags(step);
    scr.put(row++, st.win_col, head.substr(0, static_cast<std::size_t>(st.win_width)), Colour{15, 0});
    for (std::size_t at = 0; at < state.size() && row < st.msg_row - 1; at += static_cast<std::size_t>(width))
      scr.put(row++, st.win_col + 4, state.substr(at, static_cast<std::size_t>(width)), Colour{7, 0});
    return row;
  }

  // The steps while the procedure runs: done, failed, running, waiting.
  void show_steps(int running) {
    CommonState& st = *st_;
    show_title();
    int row = kFirstStepRow;
    for (int s = 1; s <= st.proc_step_count; ++s) {
      std::string state = s == running ? "RUNNING" : "WAITING";
      if (st.proc_error(s) == 1)
        state = "FAILED";
      else if (s < running)
        state = "DONE";
      row = show_step(row, s, state);
    }
    clear_message_area(*host_);
    host_->screen().print("STEP" + int_print(running) + "OF" + int_print(st.proc_step_count) + "IS RUNNING");
    host_->keyboard().show(host_->screen());
  }

  void show_outcomes(const std::vector<StepOutcome>& list) {
    show_title();
    int row = kFirstStepRow;
    int made = 0;
    for (const StepOutcome& o : list) {
      row = show_step(row, o.step, o.made ? o.result : "FAILED: " + o.result);
      if (o.made) ++made;
    }
    clear_message_area(*host_);
    host_->screen().print("PROCEDURE " + procedure_name() + ":" + int_print(made) + "OF" +
                          int_print(static_cast<long>(list.size())) + "REPORTS MADE");
    pause(*host_);
  }

  // --- A report view chosen for an ad hoc report ---------------------------

  // ZELHUB opens it again (22): as the master or alternate screen its
  // administration record names, to be browsed and reported on, not changed.
  [[noreturn]] void report_view() {
    CommonState& st = *st_;
    const int i = st.access_index;
    if (i >= 1 && i <= st.acc_kind.upper()) {
      st.acc_kind(i) = static_cast<std::int16_t>(same_stored_name(st.acc_file(i), st.acc_proc(i)) ? 0 : 1);
      st.acc_mode(i) = "BR";
      st.procedure_no = st.acc_kind(i);
    }
    st.access_mode = "BR";
    st.state_code = 0;
    host_->start(st.pgm_path + "ZELHUB");
  }

  // --- A run from the command line --------------------------------------

  [[noreturn]] void refuse(std::vector<std::string> why) {
    for (std::string& w : why) run_->refusals.push_back(std::move(w));
    host_->end(1);
  }

  // The procedure's "PC" record of the access name, as the menu of
  // report procedures would offer it; the chosen entry is entry 1.
  bool choose_procedure() {
    CommonState& st = *st_;
    FileSlots& files = host_->files();
    if (files.open_random(kAdmSlot, st.adm_path + "SCREEN.ADM", kAdmReclen, false) != FileError::none) return false;
    bool found = false;
    for (long r = 1; !found; ++r) {
      if (files.get(kAdmSlot, r) != FileError::none || adm_table_end(files.buffer(kAdmSlot))) break;
      AdmRecord a = tie_adm_record(files.buffer(kAdmSlot));
      set_adm_drives(st, a);
      if (!adm_for_access(a, st.access_name) || a.kind != "PC" || name_to_blank(a.screen_view).size() < 3 ||
          name_to_blank(a.screen_view).substr(2) != run_->procedure)
        continue;
      found = true;
      st.acc_text(1) = name_to_blank(a.screen_view);
      st.acc_proc(1) = a.screen_view;
      st.acc_note(1) = a.description;
      st.acc_mode(1) = a.kind;
      st.acc_kind(1) = static_cast<std::int16_t>(r);
      st.acc_file(1) = a.data_view;
      st.access_count = 1;
      st.access_index = 1;
      st.procedure_no = 1;
      st.access_mode = a.kind;
      st.scr_name = name_to_blank(a.screen_view) + ".SCR";
    }
    files.close(kAdmSlot);
    return found;
  }

  // The line of the procedure file a message 122 names, and what it lacks.
  std::string line_hint(const std::vector<ProcedureLine>& lines, const std::string& message) const {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (message.rfind("122- FILE " + lines[i].screen + " IN PROCEDURE ", 0) != 0) continue;
      return "LINE" + int_print(static_cast<long>(i) + 1) + "OF " + without_extension(procedure_file_name(*st_)) +
             ".PRC: " + lines[i].screen + " IS NO REPORT VIEW (KIND DB) OF THE ACCESS NAME " +
             name_to_blank(st_->access_name);
    }
    return {};
  }

  [[noreturn]] void from_command_line() {
    CommonState& st = *st_;
    st.start_access = run_->access;
    st.access_name = run_->access;
    st.run_options(1) = 1;
    st.run_options(7) = 0;
    st.run_options(9) = 13;
    st.run_options(kJobsStepOption) = 0;
    st.activity = 3;
    st.return_code = 0;
    st.log_name = st.adm_path + "LOGFILE.LOG";
    st.title = " *** REPORT PROCEDURE ***";
    if (!choose_procedure())
      refuse({"309-THERE IS NO REPORT PROCEDURE " + run_->procedure + " OF THE ACCESS NAME " +
              name_to_blank(st.access_name)});
    run_->messages.clear();
    st.state_code = 0;
    const int error = read_procedure(*host_);
    std::vector<std::string> why = std::move(run_->messages);
    run_->messages.clear();
    const std::string name = procedure_name();
    if (error != 0) {
      const std::vector<ProcedureLine> lines =
          read_procedure_lines(*host_, procedure_file_name(st), procedure_line_limit(st));
      std::vector<std::string> with_hints;
      for (const std::string& w : why) {
        with_hints.push_back(w);
        if (std::string hint = line_hint(lines, w); !hint.empty()) with_hints.push_back(hint);
      }
      refuse(std::move(with_hints));
    }
    if (st.state_code != 6)
      refuse({"308-" + name + " IS A PROCEDURE OF THE DATA ENTRY PHASE: IT RUNS FROM THE TOP MENU WITH ITS USER"});
    if (st.proc_step_count < 1) refuse({"308-" + name + " HAS NO REPORT STEPS"});
    const int limit = procedure_line_limit(st);
    if (static_cast<int>(read_procedure_lines(*host_, procedure_file_name(st), limit + 1).size()) > limit)
      refuse({"308-" + name + " HAS MORE THAN" + int_print(limit) + "LINES: A PROCEDURE HAS AT MOST" +
              int_print(limit) + "STEPS"});
    st.run_options(9) = 23;
    st.state_code = 6;
    begin();
  }

  JobsRun* run_;
  Host* host_ = nullptr;
  CommonState* st_ = nullptr;
};

// ZELHUB, unless the step ZELJOBS handed over has come back.
class StepFollower : public Program {
 public:
  explicit StepFollower(ProgramFactory hub) : hub_(std::move(hub)) {}
  void run(Host& host) override {
    const CommonState& st = host.state();
    // ZELJOBS hands a step over with 10 added to run_options(9), which
    // ZELHUB takes off when it opens the step's view; any later start of
    // ZELHUB in the step is its end.
    if (st.run_options(kJobsStepOption) > 0 && st.run_options(7) > 0 && st.run_options(9) < 20)
      host.start(st.pgm_path + "ZELJOBS");
    hub_()->run(host);
  }

 private:
  ProgramFactory hub_;
};

}  // namespace

std::unique_ptr<Program> make_jobs() { return std::make_unique<Jobs>(nullptr); }

ProgramFactory unattended_jobs(JobsRun& run) {
  return [&run] { return std::make_unique<Jobs>(&run); };
}

ProgramFactory following_procedure_steps(ProgramFactory hub) {
  return [hub = std::move(hub)] { return std::make_unique<StepFollower>(hub); };
}

}  // namespace zel
