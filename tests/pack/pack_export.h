#pragma once
// A view's records as CSV, exported in-process on a job's machine over the
// home: what the tests compare before and after a job.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "outside/pack/pack_host.h"
#include "outside/pack/pack_jobs.h"

namespace zel {

inline std::string exported_csv(const std::filesystem::path& home, const std::string& view,
                                std::vector<int> columns = {}, std::string query = {}) {
  PackHost pack(home);
  std::string out;
  export_job(pack, ExportRequest{view, std::move(columns), ExportFormat::csv, std::move(query)},
             [&](std::string_view s) {
               out += s;
               return true;
             });
  return out;
}

}  // namespace zel
