#pragma once
// A zel process of its own, on a key script, whose screen file is a pipe:
// the test reads the snapshots as zel writes them. zel waits at a snapshot
// while the pipe is full, so a test that has read the first of a long run
// of snapshots knows that zel is inside that run and has not yet taken the
// key that follows it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace zel {

inline std::string file_text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ZelProcess {
 public:
  // Starts zel on `home` with the key script `keys`; its files (the script,
  // the screen pipe, stderr) are `dir`/`name`.*.
  ZelProcess(const std::filesystem::path& dir, const std::filesystem::path& home, const std::string& keys,
             const std::string& name = "run")
      : err_path_(dir / (name + ".err")) {
    const std::filesystem::path script = dir / (name + ".keys");
    const std::filesystem::path screen = dir / (name + ".screen");
    std::ofstream(script, std::ios::binary) << keys;
    if (::mkfifo(screen.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    // Opened before zel starts, without waiting for its writer: reads wait
    // in poll until zel opens its end.
    pipe_ = ::open(screen.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    std::vector<std::string> args = {ZEL_BINARY, "--home", home.string(), "--keys", script.string(),
                                     "--screen", screen.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int r = ::posix_spawn(&pid_, ZEL_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (r != 0) throw std::runtime_error("cannot start zel");
  }
  ~ZelProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      wait();
    }
    if (pipe_ >= 0) ::close(pipe_);
  }
  ZelProcess(const ZelProcess&) = delete;
  ZelProcess& operator=(const ZelProcess&) = delete;

  // The next snapshot (up to its form-feed line), or what is left when zel
  // closes the pipe ("" when nothing is).
  std::string next_snapshot() {
    for (;;) {
      if (const auto ff = pending_.find("\f\n"); ff != std::string::npos) {
        std::string s = pending_.substr(0, ff);
        pending_.erase(0, ff + 2);
        return s;
      }
      if (!read_some()) return std::exchange(pending_, std::string());
    }
  }
  // Reads the pipe to its end (zel has closed it: it has ended).
  void drain() {
    while (read_some()) pending_.clear();
  }
  void signal(int s) const { ::kill(pid_, s); }
  // Waits for the end; the exit status, or 128 + the signal that ended it.
  int wait() {
    if (pid_ <= 0) return status_;
    int st = 0;
    while (::waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    status_ = WIFEXITED(st) ? WEXITSTATUS(st) : WIFSIGNALED(st) ? 128 + WTERMSIG(st) : -1;
    return status_;
  }
  std::string err() const { return file_text(err_path_); }

 private:
  // False at the end of the pipe. A zel that ends before it opens the pipe
  // is noticed by asking for its status between waits.
  bool read_some() {
    char buf[65536];
    for (;;) {
      pollfd p{pipe_, POLLIN, 0};
      const int ready = ::poll(&p, 1, 200);
      if (ready > 0) {
        const ssize_t n = ::read(pipe_, buf, sizeof buf);
        if (n > 0) {
          pending_.append(buf, static_cast<std::size_t>(n));
          return true;
        }
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) return false;
        continue;
      }
      if (pid_ > 0) {
        int st = 0;
        if (::waitpid(pid_, &st, WNOHANG) == pid_) {
          pid_ = -1;
          status_ = WIFEXITED(st) ? WEXITSTATUS(st) : WIFSIGNALED(st) ? 128 + WTERMSIG(st) : -1;
        }
      }
      if (pid_ <= 0) {
        const ssize_t n = ::read(pipe_, buf, sizeof buf);
        if (n > 0) {
          pending_.append(buf, static_cast<std::size_t>(n));
          return true;
        }
        return false;
      }
    }
  }

  std::filesystem::path err_path_;
  int pipe_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  std::string pending_;
};

}  // namespace zel
