#pragma once
// A pane of a tmux server of its own, for tests that run a program in a
// real terminal, send it real keys and read the screen back. A test never
// reads once and never waits a fixed time: it waits until the state it
// checks is there (the whole screen drawn, the cursor placed, zel ended),
// with a deadline long enough for a loaded machine.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/home_lock.h"
#include "temp_home.h"

namespace zel {

// How long a wait lasts before the test gives up: generous, since a
// program under the sanitizers on a busy machine can take seconds to draw.
inline constexpr std::chrono::seconds kPatience{30};

// Asks `done` again every few milliseconds until it holds or the patience
// runs out; whether it held.
inline bool wait_until(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// True when no zel holds the home's lock: the zel that worked on it has
// ended (the system drops the lock only when the process is gone), and
// everything it wrote is in the files.
inline bool home_released(const std::filesystem::path& home) {
  const int fd = ::open((home / kHomeLockName).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);  // gives the lock back at once
  return free;
}

// The process number of the zel that holds the home (it writes it into the
// lock file); 0 when there is none.
inline pid_t zel_pid(const std::filesystem::path& home) {
  std::ifstream in(home / kHomeLockName);
  long pid = 0;
  in >> pid;
  return static_cast<pid_t>(pid);
}

inline std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return out;
  std::array<char, 4096> buf{};
  std::size_t n = 0;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
  ::pclose(pipe);
  return out;
}

inline bool have_tmux() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

// One tmux server of its own (a private socket), with one pane that runs
// `command` at the given size; the server is killed at the end.
class Pane {
 public:
  Pane(const TempHome& home, int cols, int rows, const std::string& command) {
    static std::atomic<int> serial{0};
    socket_ = "zel-terminal-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    auto conf = home.path() / "tmux.conf";
    std::ofstream(conf) << "set -g status off\n"
                           "set -g default-shell /bin/sh\n"
                           "set -g default-terminal screen\n";
    tmux_ = "env -u TMUX tmux -u -L " + socket_ + " -f " + conf.string();
    // The shell keeps the pane open after the program ends, so that what it
    // printed last can still be read.
    std::string shell = command + "; echo \"exit status $?\"; exec cat";
    run(tmux_ + " new-session -d -s probe -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " '" +
        shell + "'");
  }
  ~Pane() { hang_up(); }
  Pane(const Pane&) = delete;
  Pane& operator=(const Pane&) = delete;

  std::string text() const { return run(tmux_ + " capture-pane -p -t probe"); }
  std::string text_with_attributes() const { return run(tmux_ + " capture-pane -p -e -t probe"); }
  std::string query(const std::string& format) const {
    return run(tmux_ + " display-message -p -t probe '" + format + "'");
  }
  void keys(const std::string& keys) const { run(tmux_ + " send-keys -t probe " + keys); }
  void literal(const std::string& text) const { run(tmux_ + " send-keys -t probe -l '" + text + "'"); }
  void resize(int cols, int rows) const {
    run(tmux_ + " resize-window -t probe -x " + std::to_string(cols) + " -y " + std::to_string(rows));
  }

  // The size the pane's terminal has now, as "COLUMNS x ROWS" (tmux hands
  // a resize on to the terminal a moment after it is asked for).
  std::string terminal_size() const {
    std::string tty = query("#{pane_tty}");
    if (!tty.empty() && tty.back() == '\n') tty.pop_back();
    const int fd = ::open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "";
    winsize ws{};
    const bool ok = ::ioctl(fd, TIOCGWINSZ, &ws) == 0;
    ::close(fd);
    return ok ? std::to_string(ws.ws_col) + " x " + std::to_string(ws.ws_row) : "";
  }

  // Kills the server: the terminal hangs up on the program in the pane
  // (which then ends as it does when its window is closed).
  void hang_up() const { run(tmux_ + " kill-server"); }

  // Reads the pane until `done` holds or the patience runs out; the last text.
  std::string wait_for(const std::function<bool(const std::string&)>& done) const {
    return poll([this] { return text(); }, done);
  }
  // The same with the colour and attribute sequences in the text.
  std::string wait_for_attributes(const std::function<bool(const std::string&)>& done) const {
    return poll([this] { return text_with_attributes(); }, done);
  }
  // Asks `format` (see query) until the answer is `expected`; the last answer.
  std::string wait_for_query(const std::string& format, const std::string& expected) const {
    return poll([&] { return query(format); }, [&](const std::string& a) { return a == expected; });
  }
  // Until every one of `shown` is in the pane (a screen drawn only in part
  // can be read in between).
  std::string wait_for_all(const std::vector<std::string>& shown) const {
    return wait_for([&](const std::string& t) {
      for (const std::string& s : shown) {
        if (t.find(s) == std::string::npos) return false;
      }
      return true;
    });
  }
  std::string wait_for(const std::string& shown) const { return wait_for_all({shown}); }

 private:
  static std::string poll(const std::function<std::string()>& read,
                          const std::function<bool(const std::string&)>& done) {
    std::string last;
    wait_until([&] {
      last = read();
      return done(last);
    });
    return last;
  }

  std::string socket_;
  std::string tmux_;
};

}  // namespace zel
