#pragma once
// Sessions of ZELASK's selection tables and forms on the small alternate
// view of the ZELASK sessions: the view B:ALT of access name DEMO, its
// files on drive B, and helpers to read and write the files of the home.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ask/ask_fixture.h"

namespace zel {

class TableSession : public AskSession {
 protected:
  TableSession() {
    CommonState& st = state();
    st.scr_name = "B:ALT.SCR";
    st.sel_name = "B:ALT.SEL";
    st.frm_name = "B:ALT.FRM";
    st.access_name = "DEMO";
    st.data_drive = "B";
    st.last_drive = "C";
    st.help_available = 0;
    for (int f = 1; f <= 5; ++f) {
      st.field_width(f) = st.field_attr(3, f);
      st.field_heading(f) = st.field_label(f).substr(0, st.field_label(f).size() - 1);
    }
    st.field_stmt(st.max_fields + 1) = "_";
  }

  std::filesystem::path file(char drive, const std::string& name) {
    return test_host().home().path() / std::string(1, drive) / name;
  }
  std::string read(char drive, const std::string& name) {
    std::ifstream in(file(drive, name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void write(char drive, const std::string& name, const std::string& bytes) {
    std::ofstream out(file(drive, name), std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  bool exists(char drive, const std::string& name) { return std::filesystem::exists(file(drive, name)); }

  // A FORM.ADM entry as the registry holds it.
  static std::string entry(const std::string& view, const std::string& name, const std::string& access,
                           const std::string& kind) {
    auto pad = [](std::string s, std::size_t w) {
      s.resize(w, ' ');
      return s;
    };
    return pad(view, 10) + pad(name, 10) + pad(access, 4) + pad(kind, 2) + std::string(12, ' ') +
           std::string(2, '\0') + std::string(40, ' ');
  }
  static std::string end_marker() {
    std::string r(80, ' ');
    r[0] = '\1';
    r[10] = '\1';
    return r;
  }

  // The screen text of the last snapshot, or of the screen.
  bool shown(const std::string& text) { return screen().as_text().find(text) != std::string::npos; }
  bool shown_in_snaps(const std::string& text) {
    for (const Screen& s : snaps)
      if (s.as_text().find(text) != std::string::npos) return true;
    return false;
  }
};

}  // namespace zel
