/*
 * Reads, writes and searches the list of access names. Reading pads each name to the field width,
 * and lookup pads the wanted name in the same way, so the two compare as equal strings. Writing
 * builds the whole text first, then replaces the permissions of the stored file.
 */
#include "outside/access_file.h"

#include <filesystem>

#include "outside/whole_file.h"
#include "shared/state/host.h"

namespace zel {
namespace {

constexpr int kNameWidth = 4;

std::string quoted_item(std::string_view item) { return "\"" + std::string(item) + "\""; }

}  // namespace

std::string access_file_name(const CommonState& state) {
  std::string path = state.adm_path;
  // With adm_path "C:" and data_dir "\DATA\" the result is "C:\DATA\ACCESS.ADM"; a path that
  // already contains data_dir is not extended again.
  if (!state.data_dir.empty() && path.find(state.data_dir) == std::string::npos) path += state.data_dir;
  return path + "ACCESS.ADM";
}

std::string access_field(std::string_view name) {
  std::string out(name.substr(0, kNameWidth));
  out.resize(kNameWidth, ' ');
  return out;
}

FileError read_access_names(Host& host, std::vector<AccessName>& out, bool& damaged) {
  out.clear();
  damaged = false;
  FileSlots& files = host.files();
  const std::string name = access_file_name(host.state());
  const FileError opened = files.open_input(kToolsSlot, name);
  // No file (nor a drive for it): no access name has a mark or a password.
  if (opened == FileError::not_found || (opened != FileError::none && !file_exists(host.drives(), name)))
    return FileError::none;
  if (opened != FileError::none) return opened;
  for (;;) {
    std::string item;
    // A failed read of a first item is the normal end of the list. The same failure at the second
    // or third item means the line broke off.
    if (files.read_item(kToolsSlot, item) != FileError::none) break;
    AccessName a;
    std::string role;
    if (files.read_item(kToolsSlot, role) != FileError::none || files.read_item(kToolsSlot, a.hash) != FileError::none ||
        item.size() > kNameWidth || item.empty()) {
      // The entries read before the damaged line stay in the list, and the call still returns
      // none, so callers must look at the flag.
      damaged = true;
      break;
    }
    a.name = access_field(item);
    a.admin = role == "ADMIN";
    out.push_back(std::move(a));
  }
  files.close(kToolsSlot);
  return FileError::none;
}

std::string access_file_text(const std::vector<AccessName>& names) {
  std::string text;
  for (const AccessName& a : names)
    text += quoted_item(access_field(a.name)) + "," + quoted_item(a.admin ? "ADMIN" : "") + "," + quoted_item(a.hash) + "\r\n";
  return text;
}

FileError write_access_names(Host& host, const std::vector<AccessName>& names) {
  const std::string name = access_file_name(host.state());
  const FileError e = write_whole_file(host, name, access_file_text(names));
  // The hashes are for zel's user alone to read.
  std::filesystem::path path;
  if (e == FileError::none && host.drives().resolve(name, path) == FileError::none) {
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
  }
  return e;
}

// The result points into the given vector and is valid only until that vector changes or goes
// away.
const AccessName* find_access(const std::vector<AccessName>& names, std::string_view name) {
  const std::string field = access_field(name);
  for (const AccessName& a : names)
    if (a.name == field) return &a;
  return nullptr;
}

}  // namespace zel
