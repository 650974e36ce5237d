// Builds the glyph file of the large print letters (SYMBOLW.LOG) from its
// readable source: one record of glyph_width x glyph_height characters per
// glyph, row after row, in the order of the source, which must be the
// order of the capitals of xlat_to (the digit 0 is the 36th). The sizes
// and the alphabet come from zel.cfg.
//
//   zel_glyphbuild <glyphs.txt> <zel.cfg> <SYMBOLW.LOG to write>

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "outside/config_reader.h"
#include "shared/state/common_state.h"

namespace {

std::string read_text(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: zel_glyphbuild <glyphs.txt> <zel.cfg> <SYMBOLW.LOG>\n";
    return 2;
  }
  try {
    zel::CommonState st;
    zel::read_configuration(read_text(argv[2]), "zel.cfg", st);
    const std::size_t h = static_cast<std::size_t>(st.glyph_height), w = static_cast<std::size_t>(st.glyph_width);
    std::istringstream in(read_text(argv[1]));
    std::vector<std::pair<char, std::vector<std::string>>> glyphs;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::string where = std::string(argv[1]) + ":" + std::to_string(n) + ": ";
      if (line.rfind("@", 0) == 0) {
        if (line.size() != 2) throw std::runtime_error(where + "a glyph starts with @ and one character");
        glyphs.push_back({line[1], {}});
        continue;
      }
      if (glyphs.empty() || (glyphs.back().second.size() == h && (line.empty() || line[0] == '#'))) continue;
      if (line.empty() || glyphs.back().second.size() == h) {
        if (glyphs.back().second.size() != h) throw std::runtime_error(where + "the glyph has fewer than " + std::to_string(h) + " lines");
        continue;
      }
      if (!line.empty() && line.back() == '|') line.pop_back();
      if (line.size() > w) throw std::runtime_error(where + "a line wider than " + std::to_string(w));
      line.resize(w, ' ');
      glyphs.back().second.push_back(line);
    }
    std::string out;
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
      const auto& [ch, rows] = glyphs[k];
      if (rows.size() != h) throw std::runtime_error(std::string("the glyph of ") + ch + " has not " + std::to_string(h) + " lines");
      const char want = k == 35 ? '0' : (k < st.xlat_to.size() ? st.xlat_to[k] : '?');
      if (ch != want) throw std::runtime_error(std::string("glyph ") + std::to_string(k + 1) + " is " + ch + ", the alphabet has " + want);
      for (const std::string& r : rows) out += r;
    }
    if (glyphs.size() < 36) throw std::runtime_error("the glyphs of the capitals and of 0 are needed (36)");
    std::ofstream file(argv[3], std::ios::binary | std::ios::trunc);
    file << out;
    if (!file) throw std::runtime_error(std::string("cannot write ") + argv[3]);
  } catch (const std::exception& e) {
    std::cerr << "zel_glyphbuild: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
