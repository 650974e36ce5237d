// `zel run` (declared in run_command.h).

#include "outside/jobs/run_command.h"

#include <algorithm>
#include <set>
#include <vector>

#include "outside/jobs/zeljobs.h"
#include "outside/programs.h"
#include "outside/zeltop.h"
#include "platform/machine.h"
#include "shared/views/adm_record.h"
#include "shared/state/host.h"
#include "shared/views/screen_file.h"

namespace zel {
namespace {

constexpr int kAdmSlot = 5;
// A shorter access name is padded with blanks to this width before the run; a longer one is
// refused.
constexpr int kAccessWidth = 4;

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The early return for an all-blank row keeps npos out of the length arithmetic below.
std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A program waited for a key more often than a procedure run ever needs:
// it asks a question that no one is there to answer.
struct Unanswered : KeysEnded {
  // Being a KeysEnded, it lands in the first handler of run_procedure_job, which still prints the
  // messages met so far.
  Unanswered() : KeysEnded("the procedure stopped at a question no one is there to answer") {}
};

// A numbered message: two or three digits and "-".
bool numbered(const std::string& text) {
  // "122- FILE" counts three digits and then finds "-", so it passes; "1234-" counts four and
  // fails.
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  return (digits == 2 || digits == 3) && text.size() > digits && text[digits] == '-';
}

// No one at the keyboard: each wait keeps the numbered message on the
// cursor's row and is answered with Enter, which ends a message's pause.
class RunKeys : public Keyboard {
 public:
  // The list belongs to the JobsRun. ZELJOBS moves it into the outcome of a step when the step
  // ends and then clears it, so what is kept here counts against the step that is running.
  explicit RunKeys(std::vector<std::string>& messages) : messages_(messages) {}
  Key wait(const Screen& screen) override {
    std::string text = trimmed(screen.row_text(screen.row()));
    // A long message goes on to the next row with its ", PRESS ANY KEY".
    if (text.rfind(",", 0) == 0 && screen.row() > 1) text = trimmed(screen.row_text(screen.row() - 1)) + text;
    // The tail with the comma must come first: the shorter one matches the same text and would
    // leave the comma behind.
    for (const std::string tail : {", PRESS ANY KEY TO PROCEED", " PRESS ANY KEY TO PROCEED"})
      if (text.ends_with(tail)) text.resize(text.size() - tail.size());
    // Keeping the message before the limit is tested saves the one on the screen when the run is
    // given up.
    if (numbered(text)) messages_.push_back(text);
    // The first 40 waits get Enter and the 41st throws. The count is never reset, so it covers the
    // whole procedure and not one step.
    if (++waits_ > kMostWaits) throw Unanswered();
    return Key::character(kEnter);
  }
  std::optional<Key> poll(const Screen&, const KeyWanted&) override { return std::nullopt; }
  void show(const Screen&) override {}

 private:
  static constexpr int kMostWaits = 40;
  std::vector<std::string>& messages_;
  int waits_ = 0;
};

// Anything that reaches the top menu during a run has broken it off.
class BrokenOff : public Program {
 public:
  // Takes the place of ZELTOP, where ZELJOBS goes when it has nothing to run; without it a run
  // would wait at a menu.
  explicit BrokenOff(JobsRun& run) : run_(run) {}
  void run(Host& host) override {
    run_.refusals.push_back("THE PROCEDURE WAS BROKEN OFF BEFORE ITS LAST STEP");
    host.end(1);
  }

 private:
  JobsRun& run_;
};

// The access names whose "PC" records name the procedure.
std::set<std::string> procedure_owners(Host& host, const std::string& procedure) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  std::set<std::string> out;
  // An administration file that cannot be opened gives an empty set, which the caller reports as a
  // procedure that does not exist.
  if (files.open_random(kAdmSlot, st.adm_path + "SCREEN.ADM", kAdmReclen, false) != FileError::none) return out;
  for (long r = 1;; ++r) {
    if (files.get(kAdmSlot, r) != FileError::none || adm_table_end(files.buffer(kAdmSlot))) break;
    const AdmRecord a = tie_adm_record(files.buffer(kAdmSlot));
    const std::string screen = name_to_blank(a.screen_view);
    // The first two characters are skipped, so "B:DAILY" matches DAILY. As a set, the result
    // counts an access name with two matching records as one owner.
    if (a.kind == "PC" && screen.size() > 2 && screen.substr(2) == procedure) out.insert(a.access);
  }
  files.close(kAdmSlot);
  return out;
}

std::string step_line(const StepOutcome& o) {
  std::string line = "step " + std::to_string(o.step) + " (" + o.text;
  if (o.flags.find_first_not_of(' ') != std::string::npos) line += ", options " + o.flags;
  return line + ")";
}

}  // namespace

std::string normalise_run_request(RunRequest& rq) {
  rq.procedure = upper(rq.procedure);
  // Upper case comes first so that "daily.prc" also loses its ending; the length test keeps a bare
  // ".PRC" from becoming an empty name.
  if (rq.procedure.size() > 4 && rq.procedure.ends_with(".PRC")) rq.procedure.resize(rq.procedure.size() - 4);
  if (!valid_view_name(rq.procedure) || rq.procedure.find(' ') != std::string::npos)
    return "\"" + rq.procedure + "\" is not a procedure name (1 to 8 letters and digits)";
  rq.access = upper(rq.access);
  // An empty access name passes: run_procedure_job then looks for the owner itself.
  if (rq.access.size() > kAccessWidth || rq.access.find(' ') != std::string::npos)
    return "\"" + rq.access + "\" is not an access name (1 to 4 letters and digits)";
  return {};
}

// Expects a request that normalise_run_request has accepted, since the procedure name is compared
// exactly, in upper case.
int run_procedure_job(const std::filesystem::path& home, RunRequest rq, std::ostream& out, std::ostream& err) {
  const std::string who = "zel: run " + rq.procedure + ": ";
  // Declared before the machine and the host because the keyboard and both programs below hold
  // references into it; it must be destroyed after them.
  JobsRun run;
  run.procedure = rq.procedure;
  Machine machine(Drives(home), std::make_unique<RunKeys>(run.messages));
  Host host(machine);
  register_programs(host);
  host.add_program("ZELJOBS", unattended_jobs(run));
  host.add_program("ZELTOP", [&run] { return std::make_unique<BrokenOff>(run); });
  int status = 1;
  try {
    // Has to precede the search for owners, which takes the path of SCREEN.ADM from the common
    // state.
    fill_common_state(host);
    if (rq.access.empty()) {
      const std::set<std::string> owners = procedure_owners(host, rq.procedure);
      if (owners.empty()) {
        err << who << "there is no report procedure " << rq.procedure << " in this home\n";
        return 1;
      }
      if (owners.size() > 1) {
        err << who << "the procedure belongs to several access names (";
        for (auto it = owners.begin(); it != owners.end(); ++it)
          err << (it == owners.begin() ? "" : ", ") << trimmed(*it);
        err << "): name one with --access\n";
        return 2;
      }
      rq.access = *owners.begin();
    }
    run.access = rq.access;
    run.access.resize(kAccessWidth, ' ');
    host.state().start_access = run.access;
    // A negative state code, together with the JobsRun, sends ZELJOBS down its command line path
    // instead of on to ZELTOP.
    host.state().state_code = -1;
    status = host.run("ZELJOBS");
  } catch (const KeysEnded& e) {
    // Unlike the handler below, this one does not return, so the refusal, the messages and the
    // steps are still reported.
    run.refusals.push_back(e.what());
    status = 1;
  } catch (const std::exception& e) {
    err << who << e.what() << "\n";
    return 1;
  }
  for (const std::string& r : run.refusals) err << who << r << "\n";
  // The messages of a step that was broken off are the best account of it.
  for (const std::string& m : run.messages) err << who << "  " << m << "\n";
  int made = 0;
  for (const StepOutcome& o : run.steps) {
    if (o.made) {
      ++made;
      out << rq.procedure << ": " << step_line(o) << ": " << o.result << "\n";
    } else {
      err << who << step_line(o) << " failed: " << o.result << "\n";
      // ZELJOBS may have used the first message as the result of the step; it is not printed
      // twice.
      for (const std::string& m : o.messages)
        if (m != o.result) err << who << "  " << m << "\n";
    }
  }
  // Only the last stage of ZELJOBS sets finished, so a run that ended earlier gives a failure
  // status even if the host returned 0.
  if (!run.finished) return status == 0 ? 1 : status;
  const long steps = static_cast<long>(run.steps.size());
  if (made == steps) {
    out << rq.procedure << ": " << steps << (steps == 1 ? " step" : " steps") << ", every report made\n";
    return status;
  }
  // With 3 steps and 2 reports made this reads "1 of 3 steps failed".
  err << who << (steps - made) << " of " << steps << (steps == 1 ? " step" : " steps") << " failed\n";
  return 1;
}

}  // namespace zel
