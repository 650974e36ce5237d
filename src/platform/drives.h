#pragma once
// Drive letters mapped to directories of the home. Every file the programs
// name is "X:NAME.EXT" (or "NAME.EXT" on the default drive); names are
// upper-case on disk and found without regard to case. A name with a path
// separator, "..", or a control character is refused and never reaches the
// host file system. A file (or a drive directory) that is a symbolic link
// to a place outside the home and outside the directories of the mapped
// drives is refused too, so that a link planted in a shared home cannot
// make zel read or write elsewhere.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

// Failures of file operations, reported to the caller and never thrown.
enum class FileError {
  none = 0,
  not_found,     // no such file
  bad_name,      // the name is not a plain file name on a drive
  no_drive,      // the drive letter has no directory
  disk_full,     // no room left on the drive
  device_error,  // any other failure of the host file system
  bad_record,    // a record number below 1
  beyond_end,    // a record or an item past the end of the file
  not_open,      // the slot holds no file, or not one of this kind
  out_of_paper,  // the printer reports that it is out of paper
  outside_home,  // a symbolic link that leads out of the home and the mapped drives
};

// The words a message shows for a failure ("FILE NOT FOUND", ...).
const char* describe(FileError e);

class Drives {
 public:
  explicit Drives(std::filesystem::path home, char default_drive = 'C');

  const std::filesystem::path& home() const { return home_; }
  // Maps a drive letter to a directory other than home/<letter>.
  void map(char letter, std::filesystem::path dir);

  // The host path of a file name, or bad_name / no_drive / outside_home.
  // An existing file is found without regard to case; a new one gets the
  // upper-case name.
  FileError resolve(std::string_view name, std::filesystem::path& out) const;
  // Called with the name and the place it leads to whenever resolve
  // refuses a link that leads out of the home, so that the user can be told.
  void on_link_refused(std::function<void(std::string_view name, const std::filesystem::path& target)> tell) {
    tell_refused_ = std::move(tell);
  }
  // The directory of a drive letter (whether or not it exists).
  std::filesystem::path drive_dir(char letter) const;

 private:
  // True when `path` leads, through every link on the way, to a place in
  // the home or in a mapped drive's directory; tells a refusal otherwise.
  // `dir` is the drive directory of `path`; `plain` tells that neither is
  // a symbolic link itself.
  bool inside_home(std::string_view name, const std::filesystem::path& dir, const std::filesystem::path& path,
                   bool plain) const;

  std::filesystem::path home_;
  char default_drive_;
  std::map<char, std::filesystem::path> maps_;
  std::function<void(std::string_view, const std::filesystem::path&)> tell_refused_;
  // The home and the mapped directories with their links followed, found
  // at the first check after a change of the map.
  mutable std::vector<std::filesystem::path> roots_;
  // The real paths of the drive directories used so far, by their path
  // (each is checked not to be a link itself at every use).
  mutable std::map<std::string, std::filesystem::path, std::less<>> real_dirs_;
};

// True when `path` (which need not exist), with every symbolic link on the
// way followed, lies within the directory `root`.
bool stays_within(const std::filesystem::path& path, const std::filesystem::path& root);

// True when `name` is a name the drives accept (drive letter optional).
bool valid_file_name(std::string_view name);

bool file_exists(const Drives& drives, std::string_view name);
FileError delete_file(const Drives& drives, std::string_view name);
// Gives file `from` the name `to`, replacing a file of that name at once (a
// reader sees the old file or the new one, never a part of either).
FileError rename_file(const Drives& drives, std::string_view from, std::string_view to);

// True when file `a` was last written no earlier than file `b`, or when
// either cannot be found (the safe answer for a copy that may be stale).
bool written_since(const Drives& drives, std::string_view a, std::string_view b);

}  // namespace zel
