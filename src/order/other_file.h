#pragma once
// A file looked at beside the current view, as the file browser and the
// help menu use it: opened by its screen file, read by its position in key
// order and searched by key, through its own index (slot 5) and data file
// (slot 4). Its definition takes the view entries of the common state (the
// field tables, the names, the counters and the group table); the caller
// keeps the current view's copy aside and puts it back.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/state/state_array.h"

namespace zel {

class Host;

// What names a browsed file, as the function-key table keeps it.
struct FileChoice {
  std::string scr_name;   // drive + name + ".SCR"
  std::string data_view;  // an alternate screen: its master's data view ("B:CUST"); else empty
  std::string key_name;   // the key field's label as the user gave it; empty = the first field
  int screen_kind = 0;    // 0 master, 1 alternate
};

class OtherFile {
 public:
  explicit OtherFile(Host& host) : host_(host) {}

  // Opens the file: its screen file, positions, key field, control file and
  // group table, then its index and data files. Every refusal is shown
  // ("56-... IS EMPTY OR INCOMPATIBLE WITH SCREEN FILE", or 74 for a screen
  // file that is not there, 75 for a key field name that names no indexed
  // field) and leaves slots 4 and 5 closed.
  bool open(const FileChoice& choice);
  void close();
  bool is_open() const { return open_; }

  enum class Read { record, past_end, bad_data, failed };
  // The record at `position` (1-based, in key order) into field_value.
  // bad_data: its index entry names no record of the data file (message 36
  // was shown).
  Read read(int position);
  // The position of the first record whose key begins with `key`; 0 when
  // there is none.
  int search(std::string_view key);

  int records() const { return records_; }
  int key_field() const { return key_field_; }
  int key_position() const { return key_pos_; }
  // The data file's name without its extension ("B:CUST").
  const std::string& data_name() const { return data_name_; }

 private:
  bool refuse();
  bool read_fields(std::string_view scr_name);
  bool load_group(int g);
  std::string entry_key(const Text& entry) const;

  Host& host_;
  bool open_ = false;
  int records_ = 0;
  int key_field_ = 0;
  int key_pos_ = 1;
  std::string data_name_;
  int loaded_ = 0;  // the group in ids_/texts_; 0 none
  std::vector<std::int16_t> ids_;
  std::vector<Text> texts_;
};

}  // namespace zel
