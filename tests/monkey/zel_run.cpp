/*
 * Each run rebuilds the home under the given directory, starts the binary through the shell with
 * the script in a file, and gathers exit status, stderr, changed files and view problems into a
 * ZelRun, whose fault() turns them into text that is empty for a good run.
 */
#include "zel_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "view_check.h"

namespace zel {

namespace fs = std::filesystem;

std::string ZelRun::fault() const {
  std::string out;
  if (status != 0 && status != 3) out += "exit status " + std::to_string(status) + "\n";
  if (!err.empty()) out += "stderr: " + err.substr(0, 2000) + "\n";
  for (const std::string& p : problems) out += p + "\n";
  return out;
}

ZelRun run_zel(const fs::path& dir, const std::string& keys) {
  const fs::path home = dir / "home";
  // The old home must go first: fs::copy without an overwrite option fails on files that already
  // exist.
  fs::remove_all(home);
  fs::copy(ZEL_DEMO_DIR, home, fs::copy_options::recursive);
  // The temporary stream closes at the end of this statement, so the script is on disk before zel
  // starts.
  std::ofstream(dir / "keys", std::ios::binary | std::ios::trunc) << keys;
  // A hang is ended after a minute (timeout's status 124).
  const std::string cmd = "timeout 60 '" + std::string(ZEL_BINARY) + "' --home '" + home.string() + "' --keys '" +
                          (dir / "keys").string() + "' --screen '" + (dir / "screen").string() + "' 2> '" +
                          (dir / "stderr").string() + "'";
  ZelRun run;
  auto text = [](const fs::path& p) {
    // A file that cannot be opened reads as empty text.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  const int status = std::system(cmd.c_str());
  // system() returns a wait status, not the exit code: an exit with 3 arrives as 768 on Linux and
  // is unpacked here.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = text(dir / "stderr");
  for (const char* ctl : {"B/CUST.CTL", "B/ORDERS.CTL", "B/CUST.DAT", "B/ORDERS.DAT"})
    if (text(home / ctl) != text(fs::path(ZEL_DEMO_DIR) / ctl)) run.changed = true;
  if (run.status == 0) {
    for (const char* view : {"CUST", "ORDERS"})
      for (const std::string& p : view_problems(home, view)) run.problems.push_back(std::string(view) + ": " + p);
  }
  return run;
}

}  // namespace zel
