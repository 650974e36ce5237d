/*
 * Replaces or reads a file in one go. Writing fills a second file and renames it over the first,
 * so the old contents stay until the last step; each failure goes through one exit that closes the
 * slot and deletes the second file.
 */
#include "outside/whole_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "shared/state/host.h"

namespace zel {

FileError write_whole_file(Host& host, std::string_view name, std::string_view bytes) {
  FileSlots& files = host.files();
  const std::string fresh = std::string(name) + "$";
  auto fail = [&](FileError e) {
    files.close(kToolsSlot);
    delete_file(host.drives(), fresh);
    return e;
  };
  if (FileError e = files.open_output(kToolsSlot, fresh); e != FileError::none) return fail(e);
  if (FileError e = files.write(kToolsSlot, bytes); e != FileError::none) return fail(e);
  // Closed before the rename, so the slot no longer holds the file when it takes its final name.
  files.close(kToolsSlot);
  if (FileError e = rename_file(host.drives(), fresh, name); e != FileError::none) return fail(e);
  return FileError::none;
}

FileError read_whole_file(Host& host, std::string_view name, std::string& out) {
  out.clear();
  std::filesystem::path path;
  if (FileError e = host.drives().resolve(name, path); e != FileError::none) return e;
  std::error_code ec;
  // A directory of that name also counts as not found. An empty file gives none with an empty out,
  // so callers must tell the two apart by the result.
  if (!std::filesystem::is_regular_file(path, ec)) return FileError::not_found;
  std::ifstream in(path, std::ios::binary);
  if (!in) return FileError::device_error;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return in.bad() ? FileError::device_error : FileError::none;
}

}  // namespace zel
