#pragma once
// The demo home's start-up files, read from the source tree.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zel {

inline std::string demo_file(const std::string& name) {
  std::ifstream in(std::filesystem::path(ZEL_DEMO_DIR) / name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace zel
