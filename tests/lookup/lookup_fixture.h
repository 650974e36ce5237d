#pragma once
// A home with the demo's CUST and ORDERS files and its administration
// file, the demo configuration, and a view "B:ORD" in the field tables
// whose fields hold lookup statements: 1 ORDER (the key), 2 CUSTOMER, 3
// NAME, 4 CITY, 5 NOTE. Lookup definitions are read and the table built
// with the real routines; the messages they wait on take keys from the
// script given to `keys`, snapshots land in `snaps`.

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shared/eval/compute_compiler.h"
#include "shared/lookup/lookup_definition.h"
#include "shared/lookup/lookup_table.h"
#include "outside/config_reader.h"
#include "shared/views/adm_record.h"
#include "shared/state/convert.h"
#include "shared/lookup/lookup_rows.h"
#include "shared/screen/view_display.h"
#include "test_host.h"

namespace zel {

namespace fs = std::filesystem;

inline std::string file_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LookupHome {
 public:
  LookupHome() {
    CommonState& s = st();
    read_configuration(file_text(fs::path(ZEL_DEMO_DIR) / "zel.cfg"), "zel.cfg", s);
    for (const char* f : {"CUST.SCR", "CUST.DAT", "CUST.IND", "CUST.CTL", "CUSTALT.SCR", "ORDERS.SCR", "ORDERS.DAT",
                          "ORDERS.IND", "ORDERS.CTL"})
      fs::copy_file(fs::path(ZEL_DEMO_DIR) / "B" / f, b() / f);
    fs::copy_file(fs::path(ZEL_DEMO_DIR) / "C" / "SCREEN.ADM", t.home().drive('C') / "SCREEN.ADM");
    struct Field { const char* label; int len; };
    const Field fields[] = {{"ORDER: ", 6}, {"CUSTOMER: ", 5}, {"NAME: ", 24}, {"CITY: ", 16}, {"NOTE: ", 10}};
    int f = 0;
    for (const Field& d : fields) {
      ++f;
      s.field_label(f) = d.label;
      s.field_attr(attr::kRow, f) = static_cast<std::int16_t>(2 + f);
      s.field_attr(attr::kColumn, f) = 4;
      s.field_attr(attr::kLength, f) = static_cast<std::int16_t>(d.len);
      s.field_attr(attr::kLabelLength, f) = static_cast<std::int16_t>(std::string(d.label).size());
      s.field_value(f) = std::string(static_cast<std::size_t>(d.len), ' ');
    }
    s.field_count = static_cast<std::int16_t>(f);
    s.scr_name = "B:ORD.SCR";
    s.state_code = 0;
    s.lookup_count = 0;
  }

  CommonState& st() { return t.state(); }
  Host& host() { return t.host(); }
  fs::path b() const { return t.home().drive('B'); }

  // The keys for the waits to come; every {SNAP} keeps the screen.
  void keys(const std::string& script) {
    snaps.clear();
    t.keys(script, [this](const Screen& s) { snaps.push_back(s.as_text()); });
  }

  // Reads field f's statement; the messages take the keys of `script`.
  bool read(int f, const std::string& stmt, const std::string& script = "") {
    keys(script);
    st().field_stmt(f) = stmt;
    ComputeRun run;
    return read_lookup_definition(host(), f, run);
  }

  int build(const std::string& script = "") {
    keys(script);
    return build_lookup_tables(host());
  }

  // Replaces the administration file by these records.
  void adm(const std::vector<AdmRecord>& records) {
    std::ofstream out(t.home().path() / "C" / "SCREEN.ADM", std::ios::binary | std::ios::trunc);
    for (const AdmRecord& r : records) out << untie_adm_record(r);
  }
  static AdmRecord record(const std::string& data, const std::string& screen, const std::string& access, int key_len,
                          const std::string& key = "CUSTOMER NO.") {
    return AdmRecord{data, screen, access, "AL", key, int16_bytes(static_cast<std::int16_t>(key_len)), ""};
  }

  // Field f's table entries as (id, key).
  std::vector<std::pair<int, std::string>> entries(int f) {
    std::vector<std::pair<int, std::string>> out;
    for (int i = 0, n = lookup_entry_count(st(), f); i < n; ++i) {
      const std::string_view e = lookup_entry(st(), f, i);
      out.emplace_back(lookup_entry_id(e), std::string(e.substr(2)));
    }
    return out;
  }

  // The demo customers in key order as (id, customer number).
  std::vector<std::pair<int, std::string>> customers() const {
    const std::string dat = file_text(b() / "CUST.DAT");
    const std::size_t len = 104;  // a CUST record
    std::vector<std::pair<int, std::string>> out;
    for (std::size_t at = 0; at + len <= dat.size(); at += len)
      out.emplace_back(static_cast<int>(at / len) + 1, dat.substr(at, 5));
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return out;
  }

  std::string row(int r) const {
    std::string s = t.row(r);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  std::string message() { return row(st().msg_row); }
  std::string screen() { return t.screen().as_text(); }

  TestHost t;
  std::vector<std::string> snaps;
};

inline bool shows(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }

}  // namespace zel
