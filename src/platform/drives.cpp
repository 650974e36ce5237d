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
  if (std::filesystem::exists(out, ec)) return FileError::none;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (upper(entry.path().filename().string()) == wanted) {
      out = entry.path();
      break;
    }
  }
  return FileError::none;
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

bool written_since(const Drives& drives, std::string_view a, std::string_view b) {
  std::filesystem::path pa, pb;
  if (drives.resolve(a, pa) != FileError::none || drives.resolve(b, pb) != FileError::none) return true;
  std::error_code ea, eb;
  const auto ta = std::filesystem::last_write_time(pa, ea);
  const auto tb = std::filesystem::last_write_time(pb, eb);
  return ea || eb || !(ta < tb);
}

}  // namespace zel
