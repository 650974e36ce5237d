#pragma once
// ZELPRINT on a copy of the demo home, in one process: ZELTOP and ZELHUB
// open the ORDERS view as a user does, and where data entry would start, a
// stand-in fills the common state as ZELASK and ZELORDER leave it for a
// report (fields, breaks, list type, destination, copies; for a sorted
// report the sort work files, written through the shared module) and starts
// ZELPRINT. The programs ZELPRINT hands over to note where control landed.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "outside/programs.h"
#include "platform/codepage.h"
#include "platform/key_script.h"
#include "shared/state/host.h"
#include "shared/eval/number_format.h"
#include "shared/views/record_update.h"
#include "shared/views/sort_files.h"
#include "shared/views/view_files.h"
#include "temp_home.h"

namespace zel {

namespace fs = std::filesystem;

// ORDERS fields.
namespace orders {
constexpr int kOrderNo = 1, kCustomer = 3, kDate = 4, kItem = 5, kQuantity = 6, kPrice = 7, kAmount = 8, kStatus = 9;
}

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}
inline bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct Landing {
  std::string program;  // empty: ZELPRINT never handed over
  int state_code = 0;
  int return_code = 0;
  int proc_step = 0;
};

// What ZELASK and ZELORDER leave for the report.
struct ReportSetup {
  int dest = 2;  // 1 list on screen, 2 list on printer, 0 / -2 forms
  int type = 1;
  int copies = 1;
  std::vector<int> fields;                 // selected for the list
  std::vector<std::array<int, 4>> breaks;  // innermost first: field, start, length, page flag
  std::vector<int> sort;                   // sort fields (empty: file order)
  int return_code = 1;                     // 1: every record in the key range
  std::function<void(CommonState&)> more;  // anything else
  std::function<void(Host&)> machine;      // after the sort: printers, files
  bool hub_stand = false;                  // ZELHUB too only notes the hand-over
};

// Keys from a script, and between records (when ZELPRINT polls) the keys
// of a schedule: poll n (from 1) finds key polls[n].
class ScheduledPolls : public Keyboard {
 public:
  ScheduledPolls(std::unique_ptr<KeyScript> script, std::map<int, Key> polls)
      : script_(std::move(script)), polls_(std::move(polls)) {}
  Key wait(const Screen& s) override { return script_->wait(s); }
  std::optional<Key> poll(const Screen&, const KeyWanted& wanted) override {
    auto it = polls_.find(++count_);
    if (it == polls_.end() || !wanted(it->second)) return std::nullopt;
    return it->second;
  }
  void show(const Screen&) override {}
  int polls() const { return count_; }

 private:
  std::unique_ptr<KeyScript> script_;
  std::map<int, Key> polls_;
  int count_ = 0;
};

class PrintSession : public ::testing::Test {
 protected:
  PrintSession()
      : home_(copy_demo(dir_)),
        machine_(Drives(home_), std::make_unique<KeyScript>(std::vector<ScriptItem>{}, nullptr)),
        host_(machine_) {
    register_programs(host_);
    host_.add_program("ZELENTRY", [this] { return std::make_unique<Stand>(this, "ZELENTRY"); });
    for (const char* p : {"ZELASK", "ZELORDER", "ZELMEND"})
      host_.add_program(p, [this, p] { return std::make_unique<Stand>(this, p); });
  }

  // Opens ORDERS as DEMO, then runs the report with `keys` (after the
  // keys that open the view) until ZELPRINT hands over.
  const Landing& run(const ReportSetup& setup, const std::string& keys, std::map<int, Key> polls = {}) {
    setup_ = setup;
    auto kb = std::make_unique<KeyScript>(parse_key_script("DEMO{ENTER}1orders{ENTER}1" + keys),
                                          [this](const Screen& s) { snaps.push_back(s); });
    script_ = kb.get();
    machine_.keyboard = std::make_unique<ScheduledPolls>(std::move(kb), std::move(polls));
    host_.run("ZELTOP");
    return landed;
  }
  // Makes the session ready for another run on the same home.
  void started_again() {
    started_ = false;
    records.clear();
    snaps.clear();
    landed = Landing{};
    host_.files().close_all();
    host_.state().state_code = 0;
  }
  bool keys_used_up() const { return script_ != nullptr && script_->used_up(); }

  CommonState& state() { return host_.state(); }
  Host& host() { return host_; }
  Machine& machine() { return machine_; }
  const fs::path& home() const { return home_; }

  // A file of the home as bytes ("" when missing).
  std::string file(const fs::path& rel) const {
    std::ifstream in(home_ / rel, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The plain-text print of LPT1:.
  std::string print() const { return file("print/lpt1.txt"); }

  // The field values of every record, read back as the report reads them
  // (recorded when the stand-in started the report).
  std::vector<std::vector<std::string>> records;

  Landing landed;
  std::vector<Screen> snaps;
  Screen at_start;  // the screen when ZELPRINT was started

 private:
  static fs::path copy_demo(const TempHome& dir) {
    const fs::path home = dir.path() / "home";
    fs::copy(ZEL_DEMO_DIR, home, fs::copy_options::recursive);
    return home;
  }

  // The stand-in of the programs around ZELPRINT.
  class Stand : public Program {
   public:
    Stand(PrintSession* s, std::string name) : s_(s), name_(std::move(name)) {}
    void run(Host& host) override {
      if (name_ == "ZELENTRY" && !s_->started_) {
        s_->started_ = true;
        s_->start_report(host);
      }
      const CommonState& st = host.state();
      s_->landed = Landing{name_, st.state_code, st.return_code, st.proc_step};
      host.end(0);
    }

   private:
    PrintSession* s_;
    std::string name_;
  };

  void start_report(Host& host) {
    CommonState& st = host.state();
    ViewFiles files(host);
    RecordUpdate update(files);
    for (int id = 1; id <= st.last_id; ++id) {
      EXPECT_TRUE(files.read_data_record(id));
      update.load_fields(1, st.field_count);
      std::vector<std::string> v(static_cast<std::size_t>(st.field_count + 1));
      for (int f = 1; f <= st.field_count; ++f) v[static_cast<std::size_t>(f)] = st.field_value(f);
      records.push_back(v);
    }
    st.run_mode = static_cast<std::int16_t>(setup_.dest);
    st.report_type = static_cast<std::int16_t>(setup_.type);
    st.copies = static_cast<std::int16_t>(setup_.copies);
    st.return_code = static_cast<std::int16_t>(setup_.return_code);
    st.browse_pos = 1;
    st.key_op = 0;
    st.key_range_on = 0;
    st.width_factor = 1.0f;
    for (int f : setup_.fields) st.field_selected(f) = 1;
    st.break_count = static_cast<std::int16_t>(setup_.breaks.size());
    for (std::size_t i = 0; i < setup_.breaks.size(); ++i)
      for (int k = 0; k < 4; ++k) st.break_spec(static_cast<int>(i) + 1, k + 1) = static_cast<std::int16_t>(setup_.breaks[i][static_cast<std::size_t>(k)]);
    if (setup_.more) setup_.more(st);
    if (!setup_.sort.empty()) write_sort(host);
    if (setup_.machine) setup_.machine(host);
    if (setup_.hub_stand) host.add_program("ZELHUB", [this] { return std::make_unique<Stand>(this, "ZELHUB"); });
    at_start = host.screen();
    host.start(st.pgm_path + "ZELPRINT");
  }

  // The sort work files as ZELORDER leaves them: the records in the order
  // of the sort fields (numbers right-aligned), in groups of half the
  // capacity chained from group 1.
  void write_sort(Host& host) {
    CommonState& st = host.state();
    std::vector<SortEntry> entries;
    int key_len = 0;
    for (std::size_t r = 0; r < records.size(); ++r) {
      std::string key;
      for (int f : setup_.sort) {
        const std::string& v = records[r][static_cast<std::size_t>(f)];
        const int len = st.field_attr(3, f);
        key += is_numeric_field(st, f) ? format_number(v, len + 3, field_decimals(st, f)).text : v;
      }
      key_len = static_cast<int>(key.size());
      entries.push_back(SortEntry{static_cast<std::int16_t>(r + 1), key});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const SortEntry& a, const SortEntry& b) { return a.key < b.key; });
    st.sort_key_len = static_cast<std::int16_t>(key_len);
    const SortGeometry geo = sort_geometry(st);
    ASSERT_TRUE(geo.usable());
    ASSERT_EQ(open_sort_index(host), FileError::none);
    SortControl control{key_len, st.last_id, geo.capacity, static_cast<int>(entries.size()) + 1, st.record_count, {}};
    const std::size_t per = static_cast<std::size_t>(std::max(geo.capacity / 2, 1));
    for (std::size_t at = 0, g = 1; at < entries.size(); at += per, ++g) {
      const std::size_t n = std::min(per, entries.size() - at);
      const int first = static_cast<int>(g - 1) * geo.blocks_per_group + 1;
      ASSERT_TRUE(write_sort_group(host, geo, first, std::span<const SortEntry>(entries.data() + at, n)));
      control.groups.push_back(SortGroup{first, static_cast<int>(n), at + n < entries.size() ? static_cast<int>(g + 1) : 0,
                                         entries[at + n - 1].key});
    }
    ASSERT_TRUE(write_sort_control(host, control));
    host.files().close(sort_slot::kIndex);
    st.sort_done = 1;
  }

  TempHome dir_;
  fs::path home_;
  Machine machine_;
  Host host_;
  KeyScript* script_ = nullptr;
  ReportSetup setup_;
  bool started_ = false;
};

}  // namespace zel
