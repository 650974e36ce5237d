#pragma once
// zel started on a key script with its screens written into a named pipe,
// and killed (SIGKILL) once a given number of screens has come: each
// snapshot the script asks for is a moment zel had acknowledged, so a test
// knows how many changes must survive the kill without sleeping or timing.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace zel {

// Starts zel on `home` with the key script `keys`; its screens go to
// `screens` (a named pipe), its messages nowhere.
inline pid_t start_zel(const std::filesystem::path& home, const std::filesystem::path& keys,
                       const std::string& screens) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    ::execl(ZEL_BINARY, ZEL_BINARY, "--home", home.c_str(), "--keys", keys.c_str(), "--screen", screens.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

// Reads screens from the pipe until `count` have come (or zel ended), then
// kills zel. Returns the screens read; `last` receives the last of them.
inline int kill_after_screens(pid_t pid, const std::string& pipe, int count, std::string* last = nullptr) {
  const int fd = ::open(pipe.c_str(), O_RDONLY);
  int seen = 0;
  std::string tail;
  char buf[4096];
  while (fd >= 0 && seen < count) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    tail.append(buf, static_cast<std::size_t>(n));
    for (std::size_t at; (at = tail.find("\f\n")) != std::string::npos;) {
      ++seen;
      if (last) *last = tail.substr(0, at);
      tail.erase(0, at + 2);
    }
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (fd >= 0) ::close(fd);
  return seen;
}

}  // namespace zel
