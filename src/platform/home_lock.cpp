/*
 * Takes an exclusive flock on the home's lock file without waiting; the open descriptor is the
 * lock, and closing it in the destructor gives it up. The winner writes its process number into
 * the file, where a refused process reads it to name the holder.
 */
#include "platform/home_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zel {

HomeLock::~HomeLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool HomeLock::acquire(const std::filesystem::path& home, std::string& error) {
  const std::filesystem::path file = home / kHomeLockName;
  // Close on exec: a command zel starts (a printer) must not keep the lock.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    error = "cannot lock the home " + home.string() + " (" + file.string() + ": " + std::strerror(errno) + ")";
    return false;
  }
  int r = 0;
  do {
    r = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    // Saved now, since pread and close may change errno.
    const int why = errno;
    // The holder wrote its process number into the file.
    char pid[32] = {};
    const ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
    ::close(fd);
    std::string holder = n > 0 ? std::string(pid, static_cast<std::size_t>(n)) : std::string();
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
    if (why == EWOULDBLOCK) {
      error = "the home " + home.string() + " is in use by another zel" +
              (holder.empty() ? std::string() : " (process " + holder + ")") +
              "; only one zel at a time may work on a home";
    } else {
      error = "cannot lock the home " + home.string() + ": " + std::strerror(why);
    }
    return false;
  }
  const std::string me = std::to_string(::getpid()) + "\n";
  // Done only under the lock. Without emptying, "57" written over "1234" would leave a stray 4 on
  // a second line. The number only serves messages, so failing to write it does not fail the lock.
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t w = ::pwrite(fd, me.data(), me.size(), 0);
  }
  fd_ = fd;
  return true;
}

}  // namespace zel
