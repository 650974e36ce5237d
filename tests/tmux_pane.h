#pragma once
// A pane of a tmux server of its own, for tests that run a program in a
// real terminal, send it real keys and read the screen back.

#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "temp_home.h"

namespace zel {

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
  ~Pane() { run(tmux_ + " kill-server"); }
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

  // Reads the pane until `done` holds or ten seconds pass; the last text.
  std::string wait_for(const std::function<bool(const std::string&)>& done) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string t;
    do {
      t = text();
      if (done(t)) return t;
    } while (std::chrono::steady_clock::now() < deadline);
    return t;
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
  std::string socket_;
  std::string tmux_;
};

}  // namespace zel
