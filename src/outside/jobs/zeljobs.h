#pragma once
// ZELJOBS: runs a report procedure of the report phase without questions.
// ZELHUB hands it the procedure with state code 6 and 10 added to
// run_options(9) (23), the steps read into proc_*; ZELJOBS checks every
// step (its screen, data, table and form), then hands the sound steps to
// ZELHUB one at a time, which opens the step's view and runs its report
// through ZELASK, ZELORDER and ZELPRINT to the printer its options name.
// When every step has been taken it lists each step with what became of
// it and returns to ZELHUB with 23 and proc_step past the last step, so
// that ZELHUB lists the failed steps and shows its menu again.
//
// A report view (kind "DB") chosen for an ad hoc report reaches ZELJOBS
// with 22: it goes back to ZELHUB to be opened as the master or alternate
// screen it is, and its ad hoc report follows.
//
// Run from the command line (`zel run`), ZELJOBS starts fresh (state code
// -1) with the procedure to run, reads it itself, runs it the same way and
// ends zel with the outcome of every step instead of going back.

#include <memory>
#include <string>
#include <vector>

#include "shared/state/host.h"

namespace zel {

// run_options(11): the step ZELJOBS has handed to ZELHUB while it runs a
// procedure; 0 when it runs none. None of the five programs reads it.
inline constexpr int kJobsStepOption = 11;

// What became of one step.
struct StepOutcome {
  int step = 0;
  std::string text;                   // "VIEW B:ORDERS USING TABLE=B:MONTHEND"
  std::string flags;                  // the step's options
  bool made = false;                  // the report was made
  std::string result;                 // where it was printed, or why it was not made
  std::vector<std::string> messages;  // shown while it ran (a run from the command line)
};

// A procedure run from the command line: what to run, and what came of it.
struct JobsRun {
  std::string procedure;  // the name of the procedure's screen (its "PC" record)
  std::string access;     // the access name, 4 characters
  // Messages shown while the procedure ran, oldest first; the run's
  // keyboard keeps them, ZELJOBS takes them into the step they belong to.
  std::vector<std::string> messages;
  // Why the procedure could not be run at all (nothing then was run).
  std::vector<std::string> refusals;
  std::vector<StepOutcome> steps;
  bool finished = false;  // every step was taken
};

// ZELJOBS on the terminal.
std::unique_ptr<Program> make_jobs();
// ZELJOBS for a run from the command line, reporting into `run`.
ProgramFactory unattended_jobs(JobsRun& run);

// ZELHUB as ZELJOBS follows it: a start of ZELHUB after the step ZELJOBS
// handed over has ended (the step's report made or given up) goes to
// ZELJOBS instead, which takes the next step.
ProgramFactory following_procedure_steps(ProgramFactory hub);

}  // namespace zel
