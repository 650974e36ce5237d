#pragma once
// The CUST view of the demo in a home of its own, opened as ZELHUB opens a
// view (recovery and the file checks included) and changed as data entry
// changes it: each add, update and delete is one acknowledged change, and
// ending the entry writes the control file. A model of the records that
// were acknowledged is kept beside it, keyed by customer number.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "outside/config_reader.h"
#include "platform/machine.h"
#include "shared/state/host.h"
#include "shared/views/record_update.h"
#include "shared/views/screen_file.h"
#include "shared/views/view_files.h"
#include "shared/views/view_lookup.h"
#include "shared/views/view_recovery.h"
#include "temp_home.h"

namespace zel {

inline std::string file_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A keyboard that answers every wait at once, so that messages pass by.
class AnyKey : public Keyboard {
 public:
  Key wait(const Screen& screen) override {
    shown.push_back(screen.row_text(22));
    return Key{false, ' ', 0};
  }
  std::optional<Key> poll(const Screen&, const KeyWanted&) override { return std::nullopt; }
  void show(const Screen&) override {}
  std::vector<std::string> shown;  // the message row at every wait
};

using Records = std::map<std::string, std::string>;  // key -> data record

// A home holding zel.cfg, the CUST screen file (no data files: a new,
// empty view) and the administration drive.
inline void make_storage_home(const std::filesystem::path& home) {
  namespace fs = std::filesystem;
  const fs::path demo = ZEL_DEMO_DIR;
  fs::create_directories(home / "B");
  fs::create_directories(home / "C");
  fs::copy_file(demo / "zel.cfg", home / "zel.cfg", fs::copy_options::overwrite_existing);
  fs::copy_file(demo / "B" / "CUST.SCR", home / "B" / "CUST.SCR", fs::copy_options::overwrite_existing);
}

class StorageSession {
 public:
  explicit StorageSession(const std::filesystem::path& home, SyncLevel sync = SyncLevel::normal)
      : machine_(Drives(home), make_keys()), host_(machine_) {
    read_configuration(file_bytes(home / "zel.cfg"), "zel.cfg", host_.state());
    machine_.files.set_sync_level(sync);
  }

  Host& host() { return host_; }
  CommonState& st() { return host_.state(); }
  FileSlots& files() { return machine_.files; }
  const std::vector<std::string>& shown() const { return keys_->shown; }

  // Opens the view as ZELHUB does; false when it is refused.
  bool open(int group_capacity = 4) {
    CommonState& s = st();
    set_view_names(s, 'B', "CUST");
    s.log_name = s.adm_path + "LOGFILE.LOG";
    s.state_code = 0;
    s.screen_kind = 0;
    count_screen_fields(host_);
    if (s.field_count <= 0 || read_screen_fields(host_)) return false;
    const ViewLengths lengths = set_master_positions(s);
    s.dat_reclen = static_cast<std::int16_t>(lengths.record);
    s.ind_len = static_cast<float>(lengths.index);
    s.key_field = 0;
    for (int f = 1; f <= s.field_count && s.key_field == 0; ++f) {
      if (s.field_attr(3, f) != 0) {
        s.key_len = s.field_attr(3, f);
        s.key_field = static_cast<std::int16_t>(f);
      }
    }
    s.cfg_group_capacity = static_cast<std::int16_t>(group_capacity);
    s.loaded_group = 0;
    if (!recover_view_files(host_)) return false;
    if (read_control_header(host_) == ControlHeader::damaged) return false;
    if (!check_view_counters(host_)) return false;
    if (s.group_capacity <= 0 || s.key_len != s.ctl_key_len || !check_view_index(host_)) return false;
    s.group_dirty = 0;
    s.ctl_dirty = 0;
    files_ = std::make_unique<ViewFiles>(host_);
    update_ = std::make_unique<RecordUpdate>(*files_);
    if (files_->open_log() != FileError::none || files_->open_index() != FileError::none) return false;
    if (s.loaded_group > -1) s.loaded_group = 0;
    if (s.next_id > 1 && !files_->read_group_table()) return false;
    return files_->open_data() == FileError::none;
  }

  // The data record the values of fields give (as the store step puts
  // them over `base`).
  std::string record_of(const std::map<int, std::string>& values, std::string base = "") {
    CommonState& s = st();
    base.resize(static_cast<std::size_t>(s.dat_reclen), ' ');
    for (const auto& [f, v] : values) {
      const int pos = s.field_attr(5, f), len = s.field_attr(3, f);
      if (pos < 1 || len <= 0 || v.empty()) continue;
      std::string text = v;
      text.resize(static_cast<std::size_t>(len), ' ');
      base.replace(static_cast<std::size_t>(pos - 1), text.size(), text);
    }
    return base;
  }

  // Field 1 is the key (customer number), field 5 the city (indexed).
  std::map<int, std::string> values_of(const std::string& key, const std::string& city) {
    std::map<int, std::string> v;
    for (int f = 1; f <= st().field_count; ++f)
      if (st().field_attr(3, f) > 0) v[f] = "";
    v[st().key_field] = key;
    v[3] = "NAME " + key;
    v[5] = city;
    return v;
  }

  // Each operation returns whether data entry acknowledged it.
  bool add(const std::string& key, const std::string& city) {
    CommonState& s = st();
    for (const auto& [f, v] : values_of(key, city)) s.field_value(f) = v;
    s.dat_rec.assign(static_cast<std::size_t>(s.dat_reclen), ' ');
    update_->update_mode = 0;
    update_->rebuild_entry = 0;
    update_->log_code = "AD";
    files_->begin_change();
    return acknowledge(update_->add_record());
  }

  bool change(const std::string& key, const std::string& new_key, const std::string& city) {
    CommonState& s = st();
    if (!locate(key)) return false;
    update_->log_code = "UP";
    update_->old_id = s.entry_id(update_->cur_pos);
    update_->old_text = s.entry_text(update_->cur_pos);
    update_->update_mode = 1;
    update_->rebuild_entry = 0;
    files_->begin_change();
    if (!files_->read_data_record(update_->old_id)) return acknowledge(false);
    update_->load_fields(1, s.field_count);
    s.field_value(s.key_field) = new_key;
    s.field_value(5) = city;
    return acknowledge(update_->update_record());
  }

  bool remove(const std::string& key) {
    CommonState& s = st();
    if (!locate(key)) return false;
    update_->keep_id = 0;
    update_->top_freed = 0;
    files_->begin_change();
    files_->log_line("DE", s.entry_id(update_->cur_pos), s.entry_text(update_->cur_pos));
    const bool done = update_->delete_entry() && update_->renumber();
    s.ctl_dirty = 1;
    return acknowledge(done);
  }

  // The end of data entry: the index group in memory and the control file.
  bool end_entry() {
    CommonState& s = st();
    bool ok = true;
    if (s.loaded_group != 0 && s.next_id != 1 && s.group_dirty != 0) ok = files_->write_back_group();
    if (s.ctl_dirty == 1) ok = files_->write_control_file() && ok;
    return ok;
  }

  // Looks the key up as a key search does: through the group keys to one
  // group, then in it. False when that group does not hold the key.
  bool find(const std::string& key) {
    CommonState& s = st();
    s.field_value(s.key_field) = key;
    if (!update_->find_group(s.key_len)) return false;
    for (int i = 1; i <= s.loaded_count; ++i)
      if (update_->key_of(s.entry_text(i)) == update_->key_text) return true;
    return false;
  }

  // The records 1 .. last_id of the data file, by key.
  Records stored() {
    Records out;
    CommonState& s = st();
    const int key_at = s.field_attr(5, s.key_field);
    for (int id = 1; id < s.next_id; ++id) {
      if (!files_->read_data_record(id)) break;
      out[s.dat_rec.substr(static_cast<std::size_t>(key_at - 1), static_cast<std::size_t>(s.key_len))] = s.dat_rec;
    }
    return out;
  }

 private:
  std::unique_ptr<Keyboard> make_keys() {
    auto k = std::make_unique<AnyKey>();
    keys_ = k.get();
    return k;
  }

  bool acknowledge(bool done) {
    if (done) return files_->commit_change();
    files_->abandon_change();
    return false;
  }

  // Makes the entry with this key the current one.
  bool locate(const std::string& key) {
    CommonState& s = st();
    int g = s.group_count > 0 ? 1 : 0;
    for (int steps = 0; g != 0 && steps < s.group_count; ++steps) {
      if (!files_->load_group(g)) return false;
      for (int i = 1; i <= s.loaded_count; ++i) {
        if (update_->key_of(s.entry_text(i)).substr(0, key.size()) == key) {
          update_->cur_group = g;
          update_->cur_pos = i;
          return true;
        }
      }
      g = s.group_tab(3, g);
    }
    return false;
  }

  AnyKey* keys_ = nullptr;
  Machine machine_;
  Host host_;
  std::unique_ptr<ViewFiles> files_;
  std::unique_ptr<RecordUpdate> update_;
};

}  // namespace zel
