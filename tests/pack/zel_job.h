#pragma once
// Runs `zel` with arguments as a shell script would, and gives its exit
// status, its standard output and its standard error; and a home that is a
// copy of the demo home.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "temp_home.h"

extern char** environ;

namespace zel {

struct JobRun {
  int status = -1;  // the exit status; 128 + n when signal n ended it
  std::string out, err;
};

inline std::string read_all(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_file(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// `zel args...` with stdout and stderr in files of `dir`. With
// `closed_pipe` stdout is a pipe whose reading end is closed before zel
// starts, as a reader that has gone away leaves it.
inline JobRun run_zel(const std::filesystem::path& dir, std::vector<std::string> args, bool closed_pipe = false) {
  const std::filesystem::path out = dir / "job.out", err = dir / "job.err";
  args.insert(args.begin(), ZEL_BINARY);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (closed_pipe) {
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    ::close(fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int r = ::posix_spawn(&pid, ZEL_BINARY, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (fds[1] >= 0) ::close(fds[1]);
  if (r != 0) throw std::runtime_error("cannot start zel");
  int ws = 0;
  ::waitpid(pid, &ws, 0);
  JobRun run;
  run.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
  if (!closed_pipe) run.out = read_all(out);
  run.err = read_all(err);
  return run;
}

// A temporary directory holding a copy of the demo home in home/.
class DemoHome {
 public:
  DemoHome() {
    std::filesystem::copy(ZEL_DEMO_DIR, home(), std::filesystem::copy_options::recursive);
  }
  std::filesystem::path dir() const { return temp_.path(); }
  std::filesystem::path home() const { return temp_.path() / "home"; }
  std::filesystem::path file(const std::string& name) const { return temp_.path() / name; }
  JobRun zel(std::vector<std::string> args, bool closed_pipe = false) const {
    args.insert(args.begin() + std::min<std::size_t>(1, args.size()), {"--home", home().string()});
    return run_zel(dir(), std::move(args), closed_pipe);
  }

 private:
  TempHome temp_;
};

}  // namespace zel
