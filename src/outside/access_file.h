#pragma once
// The access names of a home beyond their views: "ACCESS.ADM" in the
// administration path, a text file of one line per access name with three
// items: the name (4 characters), "ADMIN" for an administrator or an empty
// item, and the hash of its password (password_hash.h; empty = no
// password). The rights on views stay in "SCREEN.ADM"; this file holds no
// password in clear.
//
//   "DEMO","ADMIN",""
//   "VIEW","","$y$j9T$..."

#include <string>
#include <string_view>
#include <vector>

#include "platform/drives.h"

namespace zel {

class Host;
struct CommonState;

struct AccessName {
  std::string name;  // 4 characters, padded with blanks
  bool admin = false;
  std::string hash;  // empty: no password
};

// adm_path, with data_dir after it when it does not hold it yet (ZELTOP
// reads the file before any program has added it), + "ACCESS.ADM".
std::string access_file_name(const CommonState& state);

// The access name padded or cut to the 4 characters of the field.
std::string access_field(std::string_view name);

// Reads the file; a missing file is an empty list. A line with a name that
// is not 4 characters, or a file that ends inside a line, is damaged.
FileError read_access_names(Host& host, std::vector<AccessName>& out, bool& damaged);

// The text of the file for `names`.
std::string access_file_text(const std::vector<AccessName>& names);

// Writes the file whole or not at all.
FileError write_access_names(Host& host, const std::vector<AccessName>& names);

// The entry of `name`, or nullptr.
const AccessName* find_access(const std::vector<AccessName>& names, std::string_view name);

}  // namespace zel
