/*
 * Turns the file names of programs into host paths and refuses those that lead out of the
 * permitted directories. Drives::resolve does the main work: it splits the name, finds the drive's
 * directory, looks for the file and hands the result to inside_home, which follows the links. The
 * functions for existence, deletion, renaming and age call resolve before they touch a file. The
 * real paths found on the way are kept in the object until map changes the drives.
 */
#include "platform/drives.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <memory>
#include <system_error>

namespace zel {

const char* describe(FileError e) {
  switch (e) {
    case FileError::none: return "OK";
    case FileError::not_found: return "FILE NOT FOUND";
    case FileError::bad_name: return "BAD FILE NAME";
    case FileError::no_drive: return "DISK NOT READY";
    case FileError::disk_full: return "DISK FULL";
    case FileError::device_error: return "DEVICE I/O ERROR";
    case FileError::bad_record: return "BAD RECORD NUMBER";
    case FileError::beyond_end: return "INPUT PAST END";
    case FileError::not_open: return "BAD FILE NUMBER";
    case FileError::out_of_paper: return "OUT OF PAPER";
    case FileError::outside_home: return "LINK OUTSIDE THE HOME";
  }
  return "DEVICE I/O ERROR";
}

namespace {

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// True when `name` in upper case is `wanted` (upper case already).
bool same_upper(const char* name, std::string_view wanted) {
  // The loop stops at the first difference or when the entry is longer than the wanted name; the
  // final comparison refuses an entry that is merely its beginning.
  std::size_t i = 0;
  for (; name[i] != '\0'; ++i)
    if (i >= wanted.size() || std::toupper(static_cast<unsigned char>(name[i])) != static_cast<unsigned char>(wanted[i]))
      return false;
  return i == wanted.size();
}

// Splits "X:NAME" into its drive letter (0 when none is given) and name.
bool split_name(std::string_view name, char& drive, std::string_view& rest) {
  drive = 0;
  rest = name;
  if (name.size() >= 2 && name[1] == ':') {
    char d = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (d < 'A' || d > 'Z') return false;
    drive = d;
    rest = name.substr(2);
  }
  // Two dots in a row are refused anywhere, so "A..B" fails as well as "..". A drive without a
  // name, such as "C:", leaves rest empty and fails too.
  if (rest.empty() || rest == "." || rest.find("..") != std::string_view::npos) return false;
  for (char c : rest) {
    auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127 || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

namespace fs = std::filesystem;

// A directory with every link on its way followed; for one that does not
// exist (yet), its existing part so followed and the rest as written.
fs::path real_dir(const fs::path& dir) {
  char buf[PATH_MAX];
  // realpath fails when a part of the path is missing; weakly_canonical then resolves the part
  // that exists. An empty result means that neither succeeded, and callers treat it as no place at
  // all.
  if (::realpath(dir.c_str(), buf) != nullptr) return fs::path(buf);
  std::error_code ec;
  fs::path p = fs::weakly_canonical(dir, ec);
  return ec ? fs::path() : p;
}

// Where a path leads once every symbolic link on the way is followed, also
// a link whose target does not exist yet (creating the file would follow
// it). Empty when the links loop.
fs::path final_place(fs::path p) {
  std::error_code ec;
  if (p.is_relative()) p = fs::absolute(p, ec);
  // Each turn follows one link in the last component. The limit of 40 ends a loop such as A to B
  // to A, which then yields the empty path.
  for (int hops = 0; hops < 40; ++hops) {
    const fs::path name = p.filename();
    // A path that ends in a separator or in dots has no last name to test for a link, so it is
    // resolved as a directory.
    if (name.empty() || name == "." || name == "..") return real_dir(p);
    const fs::path dir = real_dir(p.parent_path());
    if (dir.empty()) return {};
    p = dir / name;
    struct stat st {};
    // A name that does not exist ends the walk like a plain file: this is where a new file would
    // be created.
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    const fs::path target = fs::read_symlink(p, ec);
    if (ec) return {};
    // A relative target counts from the directory that holds the link, not from the working
    // directory.
    p = target.is_absolute() ? target : dir / target;
  }
  return {};
}

// True when `place` (a path without links) lies within `root` (the same).
bool lies_within(const fs::path& place, const fs::path& root) {
  if (root.empty()) return false;
  auto p = place.begin();
  // Compares whole components rather than characters, so /data/home2 does not count as lying
  // within /data/home. A place equal to the root does.
  for (auto q = root.begin(); q != root.end(); ++q, ++p) {
    if (q->empty()) continue;  // the trailing separator of a directory
    if (p == place.end() || *p != *q) return false;
  }
  return true;
}

}  // namespace

Drives::Drives(std::filesystem::path home, char default_drive)
    : home_(std::move(home)), default_drive_(default_drive) {}

void Drives::map(char letter, std::filesystem::path dir) {
  maps_[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))] = std::move(dir);
  // Both caches depend on the mapping; a kept roots_ would go on judging links by the old
  // directories.
  roots_.clear();
  real_dirs_.clear();
}

std::filesystem::path Drives::drive_dir(char letter) const {
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  auto it = maps_.find(letter);
  if (it != maps_.end()) return it->second;
  return home_ / std::string(1, letter);
}

FileError Drives::resolve(std::string_view name, std::filesystem::path& out) const {
  char drive = 0;
  std::string_view rest;
  if (!split_name(name, drive, rest)) return FileError::bad_name;
  std::filesystem::path dir = drive_dir(drive ? drive : default_drive_);
  std::error_code ec;
  struct stat ds {};
  // lstat looks at the directory entry itself, so a linked drive directory is noticed here and its
  // target is checked in inside_home.
  if (::lstat(dir.c_str(), &ds) != 0) return FileError::no_drive;
  const bool dir_is_link = S_ISLNK(ds.st_mode);
  if (dir_is_link ? !std::filesystem::is_directory(dir, ec) : !S_ISDIR(ds.st_mode)) return FileError::no_drive;
  std::string wanted = upper(rest);
  out = dir / wanted;
  struct stat st {};
  // The upper-case name is tried first, which spares the directory scan when the file is stored
  // that way. When the scan finds nothing either, out keeps this name for a new file.
  bool found = ::lstat(out.c_str(), &st) == 0;
  if (!found) {
    // Another case of the name: one look through the directory, with no
    // name copied on the way.
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(dir.c_str()), ::closedir);
    while (const dirent* entry = listing ? ::readdir(listing.get()) : nullptr) {
      if (same_upper(entry->d_name, wanted)) {
        out = dir / entry->d_name;
        // Asked again for the entry found, because st must describe that file when the link test
        // below reads it.
        found = ::lstat(out.c_str(), &st) == 0;
        break;
      }
    }
  }
  // A missing file counts as plain: with no link in its place, its directory alone decides where
  // it would be created.
  const bool plain = !dir_is_link && !(found && S_ISLNK(st.st_mode));
  return inside_home(name, dir, out, plain) ? FileError::none : FileError::outside_home;
}

bool Drives::inside_home(std::string_view name, const std::filesystem::path& dir, const std::filesystem::path& path,
                         bool plain) const {
  // Left empty by map and filled here at the next check; the home comes first, then each mapped
  // directory.
  if (roots_.empty()) {
    roots_.push_back(real_dir(home_));
    for (const auto& [letter, mapped] : maps_) roots_.push_back(real_dir(mapped));
  }
  fs::path place;
  if (plain) {
    // The common case: a plain file (or none yet) in a drive directory that
    // is not itself a link; the directory's real path is known.
    auto known = real_dirs_.find(dir.native());
    if (known == real_dirs_.end()) known = real_dirs_.emplace(dir.native(), real_dir(dir)).first;
    if (!known->second.empty()) place = known->second / path.filename();
  } else {
    place = final_place(path);
  }
  if (!place.empty()) {
    for (const fs::path& root : roots_)
      if (lies_within(place, root)) return true;
  }
  // The place passed on is empty when the links loop or cannot be followed.
  if (tell_refused_) tell_refused_(name, place);
  return false;
}

bool stays_within(const std::filesystem::path& path, const std::filesystem::path& root) {
  // The root has its links followed as well, since lies_within compares two link-free paths.
  const fs::path place = final_place(path);
  return !place.empty() && lies_within(place, real_dir(root));
}

bool valid_file_name(std::string_view name) {
  char drive = 0;
  std::string_view rest;
  return split_name(name, drive, rest);
}

bool file_exists(const Drives& drives, std::string_view name) {
  std::filesystem::path p;
  std::error_code ec;
  return drives.resolve(name, p) == FileError::none && std::filesystem::is_regular_file(p, ec);
}

FileError delete_file(const Drives& drives, std::string_view name) {
  std::filesystem::path p;
  if (FileError e = drives.resolve(name, p); e != FileError::none) return e;
  std::error_code ec;
  // is_regular_file follows links and is false for directories, so a directory is reported as not
  // found and never removed.
  if (!std::filesystem::is_regular_file(p, ec)) return FileError::not_found;
  if (!std::filesystem::remove(p, ec)) return FileError::device_error;
  return FileError::none;
}

FileError rename_file(const Drives& drives, std::string_view from, std::string_view to) {
  std::filesystem::path src, dst;
  if (FileError e = drives.resolve(from, src); e != FileError::none) return e;
  if (FileError e = drives.resolve(to, dst); e != FileError::none) return e;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(src, ec)) return FileError::not_found;
  std::filesystem::rename(src, dst, ec);
  return ec ? FileError::device_error : FileError::none;
}

bool written_since(const Drives& drives, std::string_view a, std::string_view b) {
  std::filesystem::path pa, pb;
  if (drives.resolve(a, pa) != FileError::none || drives.resolve(b, pb) != FileError::none) return true;
  std::error_code ea, eb;
  const auto ta = std::filesystem::last_write_time(pa, ea);
  const auto tb = std::filesystem::last_write_time(pb, eb);
  // Equal times count as written since, because they do not show which file came first; a is older
  // only when its time is strictly smaller.
  return ea || eb || !(ta < tb);
}

}  // namespace zel
