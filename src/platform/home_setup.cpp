#include "platform/home_setup.h"

#include <climits>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zel {
namespace fs = std::filesystem;

namespace {

// True when the home holds nothing but its lock file.
bool home_is_empty(const fs::path& home) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(home, ec))
    if (entry.path().filename() != kHomeLockName) return false;
  return true;
}

// The system's reason for the last failed call, as a message ends with it.
std::string reason(int error_number) { return std::strerror(error_number); }

// The first directory or file of an existing home that zel could not
// write; links are left to the check that runs when they are opened.
std::string unwritable_inside(const fs::path& home) {
  std::error_code ec;
  fs::recursive_directory_iterator it(home, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path& p = it->path();
    std::error_code sec;
    const fs::file_status s = it->symlink_status(sec);
    if (sec || fs::is_symlink(s)) continue;
    const int wanted = fs::is_directory(s) ? R_OK | W_OK | X_OK : fs::is_regular_file(s) ? R_OK | W_OK : 0;
    if (wanted != 0 && ::access(p.c_str(), wanted) != 0)
      return "cannot write in the home " + shown_path(home) + " (" + shown_path(p) + ": " + reason(errno) + ")";
  }
  if (ec) return "cannot read the home " + shown_path(home) + ": " + ec.message();
  return {};
}

}  // namespace

std::string shown_path(const fs::path& path) {
  constexpr std::size_t kShown = 120;
  constexpr std::size_t kEnd = 40;
  const std::string& s = path.native();
  if (s.size() <= kShown) return s;
  return s.substr(0, kShown - kEnd - 3) + "..." + s.substr(s.size() - kEnd) + " (" + std::to_string(s.size()) +
         " characters)";
}

std::string home_problem(const fs::path& home, const fs::path& demo) {
  const std::string name = shown_path(home);
  // A name longer than the system takes would fail half-way through
  // making the directories; it is refused before one is made.
  bool too_long = home.native().size() >= PATH_MAX;
  for (const fs::path& part : home) too_long = too_long || part.native().size() > NAME_MAX;
  if (too_long) return "cannot use the home " + name + ": " + reason(ENAMETOOLONG);

  std::error_code ec;
  const fs::file_status s = fs::status(home, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) return "cannot use the home " + name + ": " + ec.message();
  if (fs::exists(s)) {
    if (!fs::is_directory(s)) return "the home " + name + " is not a directory";
    if (::access(home.c_str(), R_OK | W_OK | X_OK) != 0) return "cannot write in the home " + name + ": " + reason(errno);
    if (std::string inside = unwritable_inside(home); !inside.empty()) return inside;
    if (!home_is_empty(home)) return {};
  }
  if (!fs::is_directory(demo, ec))
    return "the demo home " + shown_path(demo) + " is missing, so the new home " + name + " cannot be made";
  if (fs::exists(s)) return {};
  // The nearest directory that is there must take the new ones.
  fs::path up = fs::absolute(home, ec).parent_path();
  while (!up.empty() && !fs::exists(up, ec) && up != up.parent_path()) up = up.parent_path();
  if (::access(up.c_str(), W_OK | X_OK) != 0) return "cannot make the home " + name + ": " + reason(errno);
  return {};
}

bool lock_home(const fs::path& home, HomeLock& lock, std::string& error) {
  std::error_code ec;
  fs::create_directories(home, ec);
  if (!fs::is_directory(home, ec)) {
    error = "cannot make the home " + shown_path(home) + (ec ? ": " + ec.message() : std::string());
    return false;
  }
  return lock.acquire(home, error);
}

bool prepare_home(const fs::path& home, const fs::path& demo, std::string& error) {
  std::error_code ec;
  if (!home_is_empty(home)) return true;
  if (!fs::is_directory(demo, ec)) {
    error = "the demo home " + shown_path(demo) + " is missing, so the new home " + shown_path(home) + " cannot be made";
    return false;
  }
  // Directories are made afresh and files copied one by one: a copy keeps
  // the demo's permissions, an installed demo may be read only, and a home
  // zel cannot write in refuses every view.
  fs::recursive_directory_iterator it(demo, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const fs::path to = home / it->path().lexically_relative(demo);
    std::error_code kind;
    if (it->is_directory(kind)) {
      fs::create_directories(to, ec);
    } else if (it->is_regular_file(kind) &&
               fs::copy_file(it->path(), to, fs::copy_options::overwrite_existing, ec)) {
      fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    }
    if (ec) break;
  }
  if (ec) {
    error = "cannot make the home " + shown_path(home) + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace zel
