#pragma once
// One run of the zel binary on a fresh copy of the demo home, driven by a
// key script, with its exit status, what it wrote on stderr and what the
// inconsistencies of the CUST and ORDERS file sets are afterwards.

#include <filesystem>
#include <string>
#include <vector>

namespace zel {

struct ZelRun {
  int status = -1;  // the exit status; 124 when the run did not end in time
  std::string err;  // stderr
  bool changed = false;  // a data or control file of CUST or ORDERS differs from the demo's
  std::vector<std::string> problems;  // of the file sets, after a run that ended with 0
  // What makes the run a fault: a status other than 0 or 3, anything on
  // stderr, or an inconsistent file set.
  std::string fault() const;
};

// Runs zel on `dir`/home (a fresh copy of the demo home) with `keys`.
ZelRun run_zel(const std::filesystem::path& dir, const std::string& keys);

}  // namespace zel
