#pragma once
// The jobs of the command line: `zel check|rebuild|export|import ...`
// run one job of ZELPACK on a home without a terminal. The exit status is
// 0 on success, 1 with a message on stderr on failure.

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "outside/pack/pack_jobs.h"

namespace zel {

struct JobRequest {
  std::string command;   // "check", "rebuild", "export" or "import"
  std::string view;
  std::string file;      // import: the CSV file
  std::string query;     // export: the records to give (a query over field numbers)
  std::vector<int> columns;
  ExportFormat format = ExportFormat::csv;
  bool dry_run = false;
};

// True for the name of a job.
bool is_job_command(const std::string& word);

// Runs the job on the home (whose lock the caller holds). The export goes
// to `out`; a reader that closes it early (a closed pipe) ends the export
// with 1 and no message.
int run_job(const std::filesystem::path& home, const JobRequest& request, std::FILE* out, std::ostream& err);

}  // namespace zel
