#pragma once
// `zel run [--home DIR] [--access NAME] PROCEDURE`: a report procedure run
// without a terminal, for a nightly job. The programs run as they run for
// a user, on a keyboard no one is at: every report goes to the printer its
// step names (print/ of the home for the demo's printers). The exit status
// is 0 when every step made its report, 1 when any failed (each failed
// step on stderr with the reason) or the procedure could not be run.

#include <filesystem>
#include <ostream>
#include <string>

namespace zel {

struct RunRequest {
  std::string procedure;  // the procedure's name, as the menu of procedures offers it
  std::string access;     // the access name; empty: the one access name that has the procedure
};

// Checks and normalises the request (upper case, ".PRC" dropped); the
// reason it is refused as a usage error, or nothing.
std::string normalise_run_request(RunRequest& rq);

// Runs the procedure on the home (whose lock the caller holds). Returns
// the exit status: 0, 1, or 2 when the procedure belongs to several
// access names and none was named.
int run_procedure_job(const std::filesystem::path& home, RunRequest rq, std::ostream& out, std::ostream& err);

}  // namespace zel
