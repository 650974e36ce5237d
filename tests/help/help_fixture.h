#pragma once
// A test host with a help file: pages written into drive C of its home, the
// viewer's settings applied as zel.cfg lines would set them, the option bar
// items in the text table, and a key script whose snapshots are kept.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "outside/help_source.h"
#include "shared/screen/help_viewer.h"
#include "test_host.h"

namespace zel {

// Applies the viewer's settings ("name = value" lines, "#" comments) to the
// common state.
inline void apply_help_settings(CommonState& st, const std::string& settings) {
  std::istringstream in(settings);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto eq = line.find(" = ");
    const std::string name = line.substr(0, eq);
    const std::string value = line.substr(eq + 3);
    if (name == "help_name") st.help_name = value;
    else if (name == "help_last_key") st.help_last_key = value;
    else if (name == "help_reclen") st.help_reclen = static_cast<std::int16_t>(std::stoi(value));
    else if (name == "help_available") st.help_available = static_cast<std::int16_t>(std::stoi(value));
    else if (name == "help_layout_no") st.help_layout_no = static_cast<std::int16_t>(std::stoi(value));
    else if (name.starts_with("help_layout(")) {
      int k = 0, j = 0;
      std::sscanf(name.c_str(), "help_layout(%d,%d)", &k, &j);
      st.help_layout(k, j) = static_cast<std::int16_t>(std::stoi(value));
    }
  }
}

class HelpHost {
 public:
  HelpHost() {
    const char* items[][3] = {{"60", "N", "NEXT PAGE"}, {"61", "P", "PREVIOUS PAGE"},
                              {"34", "T", "CHOOSE TOPIC"}, {"78", "L", "LEAVE HELP"}};
    for (auto& it : items) {
      const int i = std::stoi(it[0]);
      state().text_table(1, i) = it[1];
      state().text_table(2, i) = it[2];
      state().text_table(3, i) = "Y";
    }
  }

  // Writes the help file made of `pages` and sets the viewer up for it; the
  // topic index is read from the file as ZELTOP reads it.
  void install(const std::vector<HelpPage>& pages) {
    write_file(help_file_bytes(pages));
    apply_help_settings(state(), help_settings(pages));
    load_help_topics(host());
  }
  void install(const std::string& source) { install(parse_help_source(source, "test.txt")); }

  void write_file(const std::string& bytes) {
    std::ofstream out(t_.home().path() / "C" / "ZELHELP.HLP", std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  // The keys still to come; each {SNAP} keeps a copy of the screen.
  void keys(const std::string& script) {
    snaps.clear();
    auto kb = std::make_unique<KeyScript>(parse_key_script(script), [this](const Screen& s) { snaps.push_back(s); });
    script_ = kb.get();
    host().machine().keyboard = std::move(kb);
  }
  bool keys_used_up() const { return script_ == nullptr || script_->used_up(); }

  Host& host() { return t_.host(); }
  CommonState& state() { return t_.state(); }
  Screen& screen() { return t_.screen(); }
  std::string row(int r) const { return t_.row(r); }

  std::vector<Screen> snaps;

 private:
  TestHost t_;
  KeyScript* script_ = nullptr;
};

}  // namespace zel
