#pragma once
// Small texts and values the file browser's files share: fitting a text to
// a width, the typed part of an input area, names without their drive, and
// the function-key table's entries as a file choice.

#include <algorithm>
#include <string>
#include <string_view>

#include "order/other_file.h"
#include "platform/screen.h"
#include "shared/state/common_state.h"
#include "shared/views/screen_file.h"

namespace zel::browser {

inline constexpr int kBrowsedSlot = 5;  // the function-key table's slot of the file browsed
inline constexpr Colour kReverse{0, 7};
inline const std::string kEnterKey = "\x11\xc4\xd9";

// `s` cut or padded with blanks to `n` characters.
inline std::string fit(std::string_view s, std::size_t n) {
  std::string out(s.substr(0, std::min(s.size(), n)));
  out.resize(n, ' ');
  return out;
}

// What was typed into an input area: without its trailing "_" and blanks.
inline std::string trim_input(std::string_view s) {
  const auto end = s.find_last_not_of("_ ");
  return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

// A name shown without its drive ("B:CUST" -> "CUST").
inline std::string without_drive(std::string_view name) {
  return std::string(name.size() > 2 && name[1] == ':' ? name.substr(2) : name);
}

// The stored name of a help file of the administration path ("C:HELPUSER.SCR"):
// the path as the user set it, without the data directory that the opening
// of a view's file puts after the drive again.
inline std::string help_screen_name(const CommonState& st, std::string_view name) {
  std::string path = st.adm_path;
  const std::string& dir = st.data_dir;
  if (!dir.empty() && path.size() >= dir.size() + 2 && path.compare(path.size() - dir.size(), dir.size(), dir) == 0)
    path.erase(path.size() - dir.size());
  return path + std::string(name) + ".SCR";
}

inline FileChoice slot_choice(const CommonState& st, int slot) {
  return FileChoice{st.fkey_file(slot, 1), st.fkey_file(slot, 2), st.fkey_file(slot, 3), st.fkey_info(slot, 1)};
}

}  // namespace zel::browser
