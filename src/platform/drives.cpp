#include "platform/drives.h"

#include <cctype>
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
  if (rest.empty() || rest == "." || rest.find("..") != std::string_view::npos) return false;
  for (char c : rest) {
    auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127 || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

namespace fs = std::filesystem;

// Where a path leads once every symbolic link on the way is followed, also
// a link whose target does not exist yet (creating the file would follow
// it). Empty when the links loop.
fs::path final_place(fs::path p) {
  std::error_code ec;
  p = fs::absolute(p, ec);
  for (int hops = 0; hops < 40; ++hops) {
    // The directories above are followed by weakly_canonical; the last
    // part is followed here, as it need not exist.
    fs::path dir = fs::weakly_canonical(p.parent_path(), ec);
    if (ec) return {};
    p = dir / p.filename();
    if (!fs::is_symlink(fs::symlink_status(p, ec))) return fs::weakly_canonical(p, ec);
    fs::path target = fs::read_symlink(p, ec);
    if (ec) return {};
    p = target.is_absolute() ? target : dir / target;
  }
  return {};
}

// True when `place` (a path without links) lies within `root`.
bool lies_within(const fs::path& place, const fs::path& root) {
  std::error_code ec;
  const fs::path r = fs::weakly_canonical(root, ec);
  if (ec || r.empty()) return false;
  auto p = place.begin();
  for (auto q = r.begin(); q != r.end(); ++q, ++p) {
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
  if (!std::filesystem::is_directory(dir, ec)) return FileError::no_drive;
  std::string wanted = upper(rest);
  out = dir / wanted;
  if (!std::filesystem::exists(std::filesystem::symlink_status(out, ec))) {
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
      if (upper(entry.path().filename().string()) == wanted) {
        out = entry.path();
        break;
      }
    }
  }
  return inside_home(name, out) ? FileError::none : FileError::outside_home;
}

bool Drives::inside_home(std::string_view name, const std::filesystem::path& path) const {
  const fs::path place = final_place(path);
  if (!place.empty()) {
    if (lies_within(place, home_)) return true;
    for (const auto& [letter, dir] : maps_)
      if (lies_within(place, dir)) return true;
  }
  if (tell_refused_) tell_refused_(name, place);
  return false;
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

}  // namespace zel
