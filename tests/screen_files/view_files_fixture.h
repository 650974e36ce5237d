#pragma once
// Files of a view as another writer makes them: screen files written item by
// item with commas, texts in double quotes and CR LF line ends; records of
// the administration file built byte by byte.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "test_host.h"

namespace zel {

// One field of a screen file: the sixteen integers of its first line (in
// file order), its label, and the three texts of its second line.
struct FieldLines {
  std::vector<int> numbers;
  std::string label, mask, stmt, file;
};

// A field with row, column and length; the other numbers 0 except those given.
inline FieldLines field(int row, int col, int len, std::string label, int index_pos = 0) {
  FieldLines f;
  f.numbers = {row, col, len, 0, 0, 0, 7, 0, 0, index_pos, 0, 0, 0, 0, 0, 0};
  f.label = std::move(label);
  return f;
}

inline std::string quoted(const std::string& s) { return "\"" + s + "\""; }

inline std::string screen_text(const std::vector<FieldLines>& fields) {
  std::string out;
  for (const FieldLines& f : fields) {
    for (int n : f.numbers) out += std::to_string(n) + ",";
    out += quoted(f.label) + "\r\n";
    out += quoted(f.mask) + "," + quoted(f.stmt) + "," + quoted(f.file) + "\r\n";
  }
  return out;
}

inline void write_file(const TestHost& t, char drive, const std::string& name, const std::string& bytes) {
  std::ofstream out(t.home().path() / std::string(1, drive) / name, std::ios::binary);
  out << bytes;
}

// An 80-byte administration record.
inline std::string adm(const std::string& data_view, const std::string& screen, const std::string& access,
                       const std::string& kind, const std::string& key_name = "", std::int16_t key_len = 0,
                       const std::string& description = "") {
  auto pad = [](std::string s, std::size_t w) {
    s.resize(w, ' ');
    return s;
  };
  std::string r = pad(data_view, 10) + pad(screen, 10) + pad(access, 4) + pad(kind, 2) + pad(key_name, 12);
  r += static_cast<char>(key_len & 0xff);
  r += static_cast<char>((key_len >> 8) & 0xff);
  r += pad(description, 40);
  return r;
}

}  // namespace zel
