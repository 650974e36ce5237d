/*
 * Records a prepared set of file replacements as a short text list and carries that list out.
 * write_commit_file returns no error only after the list and its directory entry have gone through
 * their syncs, so the moves have to wait for it. finish_commit works from the list alone and can
 * be repeated after a failure: it skips moves and removals already done, and deletes the list
 * last.
 */
#include "shared/views/set_commit.h"

#include "shared/state/host.h"
#include "shared/views/screen_file.h"

namespace zel {
namespace {

constexpr int kCommitSlot = 23;
constexpr char kSeparator = '|';
constexpr const char* kEnd = "END";  // the last line: the file is whole

}  // namespace

std::string commit_file_name(std::string_view dat_name) {
  std::string s(dat_name);
  const std::size_t dot = s.rfind('.');
  return (dot == std::string::npos ? s : s.substr(0, dot)) + ".NEW";
}

FileError write_commit_file(Host& host, std::string_view stored, const std::vector<SetMember>& members) {
  FileSlots& files = host.files();
  std::string text;
  for (const SetMember& m : members) text += m.final_name + kSeparator + m.fresh_name + kSeparator + m.backup_name + "\r\n";
  text += std::string(kEnd) + "\r\n";
  const std::string name = name_in_data_dir(host.state(), stored);
  FileError e = files.open_output(kCommitSlot, name);
  if (e == FileError::none) e = files.write(kCommitSlot, text);
  if (e == FileError::none) e = files.sync(kCommitSlot);
  // The slot is released after a failure too. The directory is synced as well, because syncing a
  // file need not make its new name durable.
  files.close(kCommitSlot);
  if (e == FileError::none) e = files.sync_directory(name);
  return e;
}

bool finish_commit(Host& host, std::string_view stored) {
  FileSlots& files = host.files();
  const std::string name = name_in_data_dir(host.state(), stored);
  if (!file_exists(host.drives(), name)) return true;
  std::string text;
  if (files.read_file(name, text) != FileError::none) return false;
  std::vector<SetMember> members;
  bool whole = false;
  for (std::size_t at = 0; at < text.size() && !whole;) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) break;  // a line cut short
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == kEnd) {
      whole = true;
      break;
    }
    // For "A|B|C", a is 1 and b is 3, which gives the names A, B and C. A line with fewer than two
    // separators ends the scan with whole still false.
    const std::size_t a = line.find(kSeparator), b = a == std::string::npos ? a : line.find(kSeparator, a + 1);
    if (b == std::string::npos) break;
    members.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
  }
  // A commit file that is not whole was cut short as it was written, before
  // any file moved: the old set is in place and stays.
  if (!whole) return files.remove(name, true) == FileError::none;
  for (const SetMember& m : members)
    if (file_exists(host.drives(), m.fresh_name) && files.replace(m.fresh_name, m.final_name, false) != FileError::none)
      return false;
  // The backups go only after the moves are synced, so the old contents last until the new names
  // are down.
  if (!members.empty() && files.sync_directory(members.front().final_name) != FileError::none) return false;
  for (const SetMember& m : members)
    if (file_exists(host.drives(), m.backup_name) && files.remove(m.backup_name, false) != FileError::none) return false;
  return files.remove(name, true) == FileError::none;
}

}  // namespace zel
