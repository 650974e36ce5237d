/*
 * Collects print bytes in memory and sends them on to either an appended file or the input of a
 * shell command. Opening picks the route and leaves a stdio stream in out_; writing only fills
 * pending_ until a form feed or enough bytes cause a flush; closing flushes the rest and, for a
 * command, waits for it to end. Because of the buffering, an error may be reported by a later
 * write or by the close rather than by the write that supplied the bytes.
 */
#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/codepage.h"

extern char** environ;

namespace zel {
namespace {

// A full disk, a used-up quota and a file size limit all count as disk full; any other value, 0
// included, is a device error.
FileError from_errno(int err) {
  return err == ENOSPC || err == EDQUOT || err == EFBIG ? FileError::disk_full : FileError::device_error;
}

// True when the first word of a shell command names a program that can be
// run: a path to an executable file, or a name found on PATH.
bool command_can_start(const std::string& command) {
  std::size_t a = command.find_first_not_of(" \t");
  if (a == std::string::npos) return false;
  // The word also ends at a shell operator: in "lpr|cat" only "lpr" is tested.
  std::size_t b = command.find_first_of(" \t;|&<>", a);
  const std::string word = command.substr(a, b == std::string::npos ? std::string::npos : b - a);
  if (word.find('/') != std::string::npos) return ::access(word.c_str(), X_OK) == 0;
  // Shell words such as "exec" or "cat" resolve through PATH; builtins
  // without a file (":" and the like) are accepted as they stand.
  if (word.find_first_of("=$`\"'(") != std::string::npos || word == ":" || word == "exec") return true;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t at = 0;;) {
    std::size_t colon = dirs.find(':', at);
    std::string dir = dirs.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
    // An empty PATH entry means the current directory.
    if (dir.empty()) dir = ".";
    const std::string p = dir + "/" + word;
    struct stat sb{};
    // The file type is tested as well, since a directory can pass the X_OK test.
    if (::stat(p.c_str(), &sb) == 0 && S_ISREG(sb.st_mode) && ::access(p.c_str(), X_OK) == 0) return true;
    if (colon == std::string::npos) return false;
    at = colon + 1;
  }
}

}  // namespace

namespace {

// Appends the plain-text form of bytes to out.
void append_plain(std::string& out, std::string_view bytes) {
  for (unsigned char c : bytes) {
    switch (c) {
      // Line feed and form feed are not in this list, so line and page ends survive.
      case 13: case 14: case 15: case 18: case 20: case 29: case 30: case 31: continue;
      default: break;
    }
    if (c < 128) out += static_cast<char>(c);
    else out += utf8_encode(to_unicode(c));
  }
}

}  // namespace

std::string plain_text_print(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  append_plain(out, bytes);
  return out;
}

// May block, since close() waits for a running command; its result is lost here.
Printers::~Printers() { close(); }

void Printers::route(std::string device, PrinterRoute r) { routes_[std::move(device)] = std::move(r); }

PrinterRoute Printers::route_of(std::string_view device) const {
  if (auto it = routes_.find(device); it != routes_.end()) return it->second;
  PrinterRoute r;
  // An unrouted "LPT1:" becomes print/LPT1.prn.
  std::string base(device);
  while (!base.empty() && base.back() == ':') base.pop_back();
  r.file = std::filesystem::path("print") / (base + ".prn");
  return r;
}

FileError Printers::start_command(const std::string& command) {
  // The shell itself would start even for an unknown command, and the failure would show only at
  // close, so the command is looked up first.
  if (!command_can_start(command)) return FileError::device_error;
  // The child reads from fds[0] and this process writes to fds[1]. The write end is closed on
  // exec, because a copy held by the child would keep it from ever seeing the end of its input.
  int fds[2];
  if (::pipe(fds) != 0) return FileError::device_error;
  ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  // posix_spawn takes non-const argument pointers, so the strings are local copies that outlive
  // the call.
  std::string sh = "/bin/sh", dash_c = "-c", cmd = command;
  std::vector<char*> argv{sh.data(), dash_c.data(), cmd.data(), nullptr};
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);
  if (rc != 0) {
    ::close(fds[1]);
    return FileError::device_error;
  }
  // A command that ends early must show as a failed write, not end zel.
  ::signal(SIGPIPE, SIG_IGN);
  // From here the stream owns the descriptor, and fclose() closes it.
  out_ = ::fdopen(fds[1], "wb");
  // The write end is closed before the wait, so that the child sees the end of its input and can
  // finish.
  if (!out_) {
    ::close(fds[1]);
    ::waitpid(pid, nullptr, 0);
    return FileError::device_error;
  }
  child_ = pid;
  return FileError::none;
}

FileError Printers::open(std::string_view device) {
  close();
  PrinterRoute r;
  if (auto it = routes_.find(device); it != routes_.end()) {
    r = it->second;
  } else {
    std::string base(device);
    while (!base.empty() && base.back() == ':') base.pop_back();
    // Only an unrouted device is checked, because its name becomes a file name.
    if (!valid_file_name(base)) return FileError::bad_name;
    r = route_of(device);
  }
  plain_ = r.plain;
  if (!r.command.empty()) return start_command(r.command);
  std::filesystem::path p = r.file.is_absolute() ? r.file : home_ / r.file;
  // A print file of the home is not written through a link out of it.
  if (!r.file.is_absolute() && !stays_within(p, home_)) return FileError::outside_home;
  // A failure to create the directory is not reported here; it shows as a failed fopen().
  std::error_code ec;
  std::filesystem::create_directories(p.parent_path(), ec);
  out_ = std::fopen(p.c_str(), "ab");
  return out_ ? FileError::none : FileError::device_error;
}

FileError Printers::write(std::string_view bytes) {
  if (!out_) return FileError::not_open;
  // A countdown: set to 3, two writes pass and the third reports out of paper without queuing its
  // bytes; at 0 it is off.
  if (paper_out_in_ > 0 && --paper_out_in_ == 0) return FileError::out_of_paper;
  if (plain_) append_plain(pending_, bytes);
  else pending_.append(bytes);
  // A page goes out whole: at its form feed, or when much is waiting.
  if (bytes.find('\f') != std::string_view::npos || pending_.size() >= kPageBytes) return flush();
  return FileError::none;
}

FileError Printers::flush() {
  if (!out_ || pending_.empty()) return FileError::none;
  // Cleared so that a failure that sets no errno is not reported with a stale one.
  errno = 0;
  const bool ok = std::fwrite(pending_.data(), 1, pending_.size(), out_) == pending_.size() && std::fflush(out_) == 0;
  // Dropped even after a failure, so a later flush does not send the same bytes again.
  pending_.clear();
  if (ok) return FileError::none;
  const FileError e = from_errno(errno);
  std::clearerr(out_);
  return e;
}

FileError Printers::close() {
  if (!out_) return FileError::none;
  FileError e = flush();
  errno = 0;
  // The stream is closed before the wait below, since the command may read until its input ends.
  // An earlier flush error is kept over one from fclose().
  if (std::fclose(out_) != 0 && e == FileError::none) e = from_errno(errno);
  out_ = nullptr;
  if (child_ > 0) {
    int status = 0;
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    // A command that was killed or exited with a nonzero status replaces any earlier error.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) e = FileError::device_error;
    child_ = -1;
  }
  return e;
}

}  // namespace zel
