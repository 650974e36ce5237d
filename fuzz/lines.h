#pragma once
// An input taken apart into its first line (the statement or query) and
// the lines after it (field values 1, 2, ...).

#include <string>
#include <string_view>
#include <vector>

namespace zel::fuzz {

struct Lines {
  std::string head;
  std::vector<std::string> rest;
};

inline Lines split_lines(std::string_view in) {
  Lines out;
  std::size_t nl = in.find('\n');
  out.head = std::string(in.substr(0, nl));
  while (nl != std::string_view::npos) {
    in.remove_prefix(nl + 1);
    nl = in.find('\n');
    out.rest.emplace_back(in.substr(0, nl));
  }
  return out;
}

}  // namespace zel::fuzz
