#pragma once
// One writer per home: an advisory lock (flock) on the file "zel.lock" in
// the home, held for as long as the HomeLock lives. The system drops the
// lock when the process ends, however it ends, so a killed zel leaves no
// lock behind; the file itself stays and is taken again by the next zel.

#include <filesystem>
#include <string>

namespace zel {

// The name of the lock file in the home.
inline constexpr const char* kHomeLockName = "zel.lock";

class HomeLock {
 public:
  HomeLock() = default;
  ~HomeLock();
  HomeLock(const HomeLock&) = delete;
  HomeLock& operator=(const HomeLock&) = delete;

  // Takes the lock of an existing home directory. False, with `error`
  // naming the home (and the process that holds it, when known), when
  // another zel holds it or the lock file cannot be made.
  bool acquire(const std::filesystem::path& home, std::string& error);

 private:
  int fd_ = -1;
};

}  // namespace zel
