// Builds the fixed-record help file from its readable source, and writes
// the viewer's settings for it as zel.cfg lines.
//
//   zel_helpbuild SOURCE HELPFILE [SETTINGS]

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "outside/help_source.h"

namespace {

// Writes the whole file beside its place and renames it, so that a failed
// build leaves no half-written file.
bool write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::cerr << "usage: zel_helpbuild SOURCE HELPFILE [SETTINGS]\n";
    return 2;
  }
  const std::filesystem::path source = argv[1];
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::cerr << "zel_helpbuild: cannot read " << source.string() << "\n";
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    auto pages = zel::parse_help_source(text, source.filename().string());
    if (!write_file(argv[2], zel::help_file_bytes(pages))) {
      std::cerr << "zel_helpbuild: cannot write " << argv[2] << "\n";
      return 1;
    }
    if (argc == 4 && !write_file(argv[3], zel::help_settings(pages))) {
      std::cerr << "zel_helpbuild: cannot write " << argv[3] << "\n";
      return 1;
    }
  } catch (const zel::HelpSourceError& e) {
    std::cerr << "zel_helpbuild: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
