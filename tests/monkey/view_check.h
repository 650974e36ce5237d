#pragma once
// The independent consistency check of a view's files, as `zel check` runs
// it: view_problems lists what is wrong with a master view of a home.

#include <filesystem>
#include <string>
#include <vector>

#include "outside/pack/pack_host.h"
#include "outside/pack/pack_jobs.h"

namespace zel {

inline std::vector<std::string> view_problems(const std::filesystem::path& home, const std::string& view) {
  try {
    PackHost pack(home, true);
    return check_job(pack, view);
  } catch (const std::exception& e) {
    return {view + ": " + e.what()};
  }
}

}  // namespace zel
