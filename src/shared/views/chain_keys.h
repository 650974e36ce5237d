#pragma once
// The keys of an index along the chain of its group table, followed entry
// by entry as a reader meets them: the entries must rise in key order
// (equal keys side by side, across a group's end too), and the table's key
// of each group must be what the updates make it, the first
// min(key_len, 9) characters of the key of the group's highest entry. A
// key search goes by those table keys alone, so a table whose keys say
// otherwise sends it to the wrong group. Rising entries with such group
// keys make the group keys rise along the chain as well.

#include <cstring>
#include <string>
#include <string_view>

namespace zel {

// The characters of a group key that the searches compare: the first
// min(key_len, 9), each blank-filled.
int group_key_width(int key_len);

class ChainKeys {
 public:
  // Keys are the `key_len` characters of an entry text from 1-based
  // position `key_at` (blank-filled past the text's end).
  ChainKeys(int key_at, int key_len);

  // The next entry along the chain; false when its key is below the key of
  // the entry before it.
  bool entry(std::string_view text) {
    const std::string_view key = key_from_ < text.size() ? text.substr(key_from_, key_len_) : std::string_view();
    if (key.size() != key_len_) return padded_entry(key);
    // The usual case, the key whole in the text: compared and kept in place.
    const bool rising = !any_ || key.compare(last_) >= 0;
    if (key_len_ > 0) std::memcpy(last_.data(), key.data(), key_len_);
    any_ = true;
    return rising;
  }
  // The end of a group of `count` entries whose table key is `table_key`;
  // false when that key is not the one its highest entry gives. An empty
  // group (the lone group of a view without records) holds no key.
  bool group_end(std::string_view table_key, int count) const;

  // The key of the last entry met (blanks before the first), and the group
  // key it gives.
  const std::string& last_key() const { return last_; }
  std::string expected_group_key() const;

 private:
  bool padded_entry(std::string_view key);  // a key that runs past the text's end

  std::size_t key_from_, key_len_;
  std::string last_;
  bool any_ = false;
};

}  // namespace zel
