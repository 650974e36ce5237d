#pragma once
// The independent consistency check of a view's files, as `zel check` runs
// it: view_problems lists what is wrong with a master view of a home.

#include <filesystem>
#include <string>
#include <vector>

#include "outside/pack/pack_host.h"
#include "outside/pack/pack_jobs.h"
#include "platform/keyboard.h"
#include "shared/views/view_check.h"

namespace zel {

inline std::vector<std::string> view_problems(const std::filesystem::path& home, const std::string& view) {
  try {
    PackHost pack(home, true);
    return check_job(pack, view);
  } catch (const std::exception& e) {
    return {view + ": " + e.what()};
  }
}

// The same for the own index of an alternate screen of the master view:
// ALT.INS with ALT.CTS, ordered by the master field whose label the
// alternate's first stored field has.
inline std::vector<std::string> alternate_index_problems(const std::filesystem::path& home, const std::string& view,
                                                         const std::string& alternate) {
  std::vector<std::string> out;
  try {
    PackHost pack(home, true);
    try {
      list_view_problems(pack.host(), view, out, alternate);
    } catch (const KeysExhausted&) {
      const std::vector<std::string> m = pack.take_messages();
      out.push_back("a message was shown: " + (m.empty() ? std::string("?") : m.back()));
    }
  } catch (const std::exception& e) {
    out.push_back(e.what());
  }
  for (std::string& p : out) p = alternate + ": " + p;
  return out;
}

}  // namespace zel
