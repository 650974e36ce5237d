#pragma once
// A master view "B:CUST" in a test home: its fields laid out as a master
// screen lays them out (record positions in field order, the indexed fields
// one after another in the index text, field 1 the key), its three files
// open on their slots, and the file routines of one program over it.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "shared/state/convert.h"
#include "shared/views/record_update.h"
#include "shared/views/view_files.h"
#include "test_host.h"

namespace zel {

struct FieldDef {
  int len;
  bool indexed;
};

class ViewFixture {
 public:
  ViewFixture(std::vector<FieldDef> fields, int block_words, int capacity, const std::string& keys = "")
      : t(keys), fields_(std::move(fields)) {
    CommonState& s = st();
    int rec = 1, ind = 1;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      const int f = static_cast<int>(i) + 1;
      s.field_attr(3, f) = static_cast<std::int16_t>(fields_[i].len);
      s.field_attr(5, f) = static_cast<std::int16_t>(rec);
      rec += fields_[i].len;
      if (fields_[i].indexed) {
        s.field_attr(11, f) = static_cast<std::int16_t>(ind);
        s.field_attr(6, f) = 2;
        ind += fields_[i].len;
      }
    }
    s.field_count = static_cast<std::int16_t>(fields_.size());
    s.key_field = 1;
    s.key_len = static_cast<std::int16_t>(fields_[0].len);
    s.ctl_key_len = s.key_len;
    s.ind_len = static_cast<float>(ind - 1);
    s.dat_reclen = static_cast<std::int16_t>(rec - 1);
    s.block_words = static_cast<std::int16_t>(block_words);
    s.cfg_group_capacity = static_cast<std::int16_t>(capacity);
    s.scr_name = "B:CUST.SCR";
    s.dat_name = "B:CUST.DAT";
    s.ind_name = "B:CUST.IND";
    s.ctl_name = "B:CUST.CTL";
    s.log_name = "C:LOGFILE.LOG";
    empty_counters();
  }

  CommonState& st() { return t.state(); }
  Host& host() { return t.host(); }

  // The counters of a new, empty file set.
  void empty_counters() {
    CommonState& s = st();
    s.ctl_key_len = s.key_len;
    s.last_id = 0;
    s.group_count = 0;
    s.group_capacity = s.cfg_group_capacity;
    s.next_id = 1;
    s.loaded_group = -1;
    s.loaded_count = 0;
    s.record_count = 0;
    s.group_dirty = 0;
    s.ctl_dirty = 0;
  }

  // Opens slots 2, 1 and 3 and starts the program's file routines.
  void open() {
    start_program();
    ASSERT_EQ(files->open_log(), FileError::none);
    ASSERT_EQ(files->open_index(), FileError::none);
    ASSERT_EQ(files->open_data(), FileError::none);
  }

  // A fresh program over the same common state and open files.
  void start_program() {
    update.reset();
    files = std::make_unique<ViewFiles>(host());
    update = std::make_unique<RecordUpdate>(*files);
  }

  // Takes the six numbers of the control file's first line into the
  // counters, as the header reader does (an empty file set otherwise).
  void read_header() {
    std::istringstream in(file("CUST.CTL"));
    std::vector<long> n(6, 0);
    for (long& v : n) in >> v;
    if (!in || n[4] <= 1) {
      empty_counters();
      return;
    }
    CommonState& s = st();
    s.ctl_key_len = static_cast<std::int16_t>(n[0]);
    s.last_id = static_cast<std::int16_t>(n[1]);
    s.group_count = static_cast<std::int16_t>(n[2]);
    s.group_capacity = static_cast<std::int16_t>(n[3]);
    s.next_id = static_cast<std::int16_t>(n[4]);
    s.record_count = static_cast<std::int16_t>(n[5]);
    s.loaded_group = 0;
    s.loaded_count = 0;
    s.group_dirty = 0;
  }

  // Puts one value per field into field_value and prepares an empty record.
  void values(const std::vector<std::string>& v) {
    for (std::size_t i = 0; i < v.size(); ++i) st().field_value(static_cast<int>(i) + 1) = v[i];
    st().dat_rec = std::string(static_cast<std::size_t>(st().dat_reclen), ' ');
  }

  // Adds a record as data entry does.
  bool add(const std::vector<std::string>& v) {
    values(v);
    update->update_mode = 0;
    update->rebuild_entry = 0;
    update->log_code = "AD";
    return update->add_record();
  }

  // Finds the entry of record `id` along the chain and makes it current.
  bool locate(int id) {
    CommonState& s = st();
    int g = s.group_count > 0 ? 1 : 0;
    for (int steps = 0; g != 0 && steps < s.group_count; ++steps) {
      if (!files->load_group(g)) return false;
      for (int i = 1; i <= s.loaded_count; ++i) {
        if (s.entry_id(i) == id) {
          update->cur_group = g;
          update->cur_pos = i;
          return true;
        }
      }
      g = s.group_tab(3, g);
    }
    return false;
  }

  // Deletes record `id` as data entry does: log, delete, renumber.
  bool remove(int id) {
    if (!locate(id)) return false;
    update->keep_id = 0;
    update->top_freed = 0;
    files->log_line("DE", id, st().entry_text(update->cur_pos));
    return update->delete_entry() && update->renumber();
  }

  // Changes record `id` to the values given, as data entry does.
  bool change(int id, const std::vector<std::string>& v) {
    if (!locate(id) || !files->read_data_record(id)) return false;
    update->load_fields(1, st().field_count);
    for (std::size_t i = 0; i < v.size(); ++i) st().field_value(static_cast<int>(i) + 1) = v[i];
    update->old_id = st().entry_id(update->cur_pos);
    update->old_text = st().entry_text(update->cur_pos);
    update->log_code = "UP";
    update->update_mode = 1;
    update->rebuild_entry = 0;
    return update->update_record();
  }

  // Writes everything back as a program does before it hands over.
  bool save() { return files->write_back_group() && files->write_control_file(); }

  std::string path(const std::string& name) const { return (t.home().path() / "B" / name).string(); }
  std::string file(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void put_file(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::string log() const {
    std::ifstream in((t.home().path() / "C" / "LOGFILE.LOG").string(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The message area's first row, without trailing blanks.
  std::string message() {
    std::string r = t.row(st().msg_row);
    while (!r.empty() && r.back() == ' ') r.pop_back();
    return r.substr(std::min<std::size_t>(r.size(), 1));
  }

  TestHost t;
  std::unique_ptr<ViewFiles> files;
  std::unique_ptr<RecordUpdate> update;

 private:
  std::vector<FieldDef> fields_;
};

}  // namespace zel
