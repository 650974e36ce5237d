#pragma once
// A view "B:CUST" for data-entry sessions: three fields on the form (the
// key NAME and CITY indexed, QTY numeric), index groups of four entries in
// blocks of two, the menu items of the demo home, and the view's files
// opened empty on slots 2, 1 and 3 as ZELHUB opens them. ZELENTRY runs on
// it with a key script; the programs it hands over to are small recorders
// that note the hand-over and end zel. The one standing in for ZELHUB
// also writes the loaded group and the control file back, as ZELHUB does
// after data entry, so that the files can be compared byte by byte.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "entry/entry.h"
#include "outside/menu_items.h"
#include "shared/state/convert.h"
#include "shared/screen/view_display.h"
#include "shared/views/view_files.h"
#include "test_host.h"

namespace zel {

struct HandOverSeen {
  std::string program;  // "" when no program was started
  int state_code = 0;
  int return_code = 0;
};

struct FieldSpec {
  std::string label;
  int len;
  int index_pos;  // 0 = not indexed
  std::string mask;
};

class EntryFixture {
 public:
  EntryFixture() : EntryFixture({{"NAME: ", 6, 1, ""}, {"CITY: ", 5, 7, ""}, {"QTY: ", 3, 0, "$D"}}) {}

  explicit EntryFixture(const std::vector<FieldSpec>& fields) {
    CommonState& s = st();
    // Room for compiled statements and queries, before anything is filled.
    s.max_compute_fields = 10;
    s.max_compute_sets = 5;
    s.max_compute_ops = 20;
    s.compute_ops = "+-*/^><";
    s.dimension_arrays();
    if (s.query_conds.upper(0) < 7) s.query_conds.dim({7, 20});
    s.max_records = 1000;
    s.block_words = 13;  // 26 bytes: two entries of 13
    s.cfg_group_capacity = 4;
    s.access_mode = "AL";
    s.access_name = "OP";
    s.screen_kind = 0;
    std::ifstream items(std::string(ZEL_DEMO_DIR) + "/menu-items.txt", std::ios::binary);
    std::stringstream text;
    text << items.rdbuf();
    read_menu_items(text.str(), "menu-items.txt", s);

    int rec = 1, ind = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const int f = static_cast<int>(i) + 1;
      const FieldSpec& d = fields[i];
      s.field_label(f) = d.label;
      s.field_mask(f) = d.mask;
      s.field_attr(attr::kRow, f) = static_cast<std::int16_t>(2 + f);
      s.field_attr(attr::kColumn, f) = 4;
      s.field_attr(attr::kLength, f) = static_cast<std::int16_t>(d.len);
      s.field_attr(attr::kLabelLength, f) = static_cast<std::int16_t>(d.label.size());
      s.field_attr(attr::kRecordPos, f) = static_cast<std::int16_t>(rec);
      rec += d.len;
      if (d.index_pos > 0) {
        s.field_attr(attr::kIndexPos, f) = static_cast<std::int16_t>(d.index_pos);
        s.field_attr(attr::kKeyMark, f) = 2;
        ind = std::max(ind, d.index_pos + d.len - 1);
      }
      s.field_selected(f) = 1;
    }
    s.field_count = static_cast<std::int16_t>(fields.size());
    derive_statement_kinds(s);
    s.key_field = 1;
    s.key_len = static_cast<std::int16_t>(fields[0].len);
    s.ind_len = static_cast<float>(ind);
    s.dat_reclen = static_cast<std::int16_t>(rec - 1);
    s.scr_name = "B:CUST.SCR";
    s.dat_name = "B:CUST.DAT";
    s.ind_name = "B:CUST.IND";
    s.ctl_name = "B:CUST.CTL";
    s.log_name = "C:LOGFILE.LOG";
    s.ctl_key_len = s.key_len;
    s.last_id = 0;
    s.group_count = 0;
    s.group_capacity = s.cfg_group_capacity;
    s.next_id = 1;
    s.loaded_group = -1;
    s.record_count = 0;
    {
      ViewFiles files(host());
      EXPECT_EQ(files.open_log(), FileError::none);
      EXPECT_EQ(files.open_index(), FileError::none);
      EXPECT_EQ(files.open_data(), FileError::none);
    }

    host().add_program("ZELENTRY", make_entry);
    for (const char* name : {"ZELHUB", "ZELORDER", "ZELASK", "ZELTOP"}) {
      host().add_program(name, [this, name]() -> std::unique_ptr<Program> {
        return std::make_unique<Recorder>(*this, name);
      });
    }
  }

  CommonState& st() { return t.state(); }
  Host& host() { return t.host(); }

  // Runs ZELENTRY with `code` on the keys; returns the hand-over it ended with.
  HandOverSeen run(const std::string& keys, int code = 107) {
    seen = HandOverSeen{};
    snaps.clear();
    t.keys(keys, [this](const Screen& s) { snaps.push_back(s.as_text()); });
    st().state_code = static_cast<std::int16_t>(code);
    try {
      host().run("ZELENTRY");
    } catch (const KeysExhausted&) {
      ADD_FAILURE() << "the keys ran out on this screen:\n" << t.screen().as_text();
    }
    return seen;
  }

  // Row r of the screen without trailing blanks.
  std::string row(int r) const {
    std::string s = t.row(r);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  std::string message() { return row(st().msg_row); }

  std::string file(const std::string& drive, const std::string& name) const {
    std::ifstream in((t.home().path() / drive / name).string(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string data() const { return file("B", "CUST.DAT"); }
  std::string control() const { return file("B", "CUST.CTL"); }
  std::string index() const { return file("B", "CUST.IND"); }
  std::string log() const { return file("C", "LOGFILE.LOG"); }

  // The counted entries of the index along the chain: id and text, in key
  // order, read from the index file through the control file's table.
  std::vector<std::pair<int, std::string>> index_entries() {
    std::vector<std::pair<int, std::string>> out;
    const CommonState& s = st();
    const std::string ind = index();
    const int width = static_cast<int>(s.ind_len) + 2, per_block = (2 * s.block_words) / width;
    for (int g = s.group_count > 0 ? 1 : 0, steps = 0; g != 0 && steps < s.group_count; ++steps) {
      for (int i = 0; i < s.group_tab(2, g); ++i) {
        const std::size_t at = static_cast<std::size_t>((s.group_tab(1, g) - 1 + i / per_block) * 2 * s.block_words +
                                                        (i % per_block) * width);
        if (at + static_cast<std::size_t>(width) > ind.size()) return out;
        out.emplace_back(bytes_int16(ind.substr(at, 2)), ind.substr(at + 2, static_cast<std::size_t>(width - 2)));
      }
      g = s.group_tab(3, g);
    }
    return out;
  }

  TestHost t;
  HandOverSeen seen;
  std::vector<std::string> snaps;

 private:
  class Recorder : public Program {
   public:
    Recorder(EntryFixture& fx, std::string name) : fx_(fx), name_(std::move(name)) {}
    void run(Host& host) override {
      fx_.seen = HandOverSeen{name_, host.state().state_code, host.state().return_code};
      if (name_ == "ZELHUB" && host.state().state_code == 110) {
        host.state().state_code = 0;
        ViewFiles files(host);
        if (host.state().group_dirty == 1 && host.state().loaded_group != 0) files.write_back_group();
        if (host.state().ctl_dirty == 1) files.write_control_file();
        host.state().loaded_group = host.state().loaded_group == -1 ? -1 : 0;
        host.state().ctl_dirty = 0;
      }
      host.end(0);
    }

   private:
    EntryFixture& fx_;
    std::string name_;
  };
};

// The keys of one value typed into an area of `len`: a value that fills
// the area ends the input itself, a shorter one is ended with Enter.
inline std::string typed(const std::string& value, int len) {
  return static_cast<int>(value.size()) >= len ? value : value + "{ENTER}";
}

// Keys that fill the three fields of the default view.
inline std::string record_keys(const std::string& name, const std::string& city, const std::string& qty) {
  return typed(name, 6) + typed(city, 5) + typed(qty, 3);
}

}  // namespace zel
