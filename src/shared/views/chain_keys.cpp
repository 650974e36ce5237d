/*
 * Follows an index chain by remembering just the last key met, against which the next entry and
 * each group's table key are checked. Calls must therefore come in chain order, with group_end
 * after the group's last entry.
 */
#include "shared/views/chain_keys.h"

#include <algorithm>

namespace zel {

int group_key_width(int key_len) { return std::clamp(key_len, 0, 9); }

ChainKeys::ChainKeys(int key_at, int key_len)
    : key_from_(static_cast<std::size_t>(std::max(key_at, 1) - 1)),
      key_len_(static_cast<std::size_t>(std::max(key_len, 0))),
      last_(key_len_, ' ') {}

bool ChainKeys::padded_entry(std::string_view key) {
  std::string padded(key);
  padded.resize(key_len_, ' ');
  // Compared before the swap overwrites the previous key.
  const bool rising = !any_ || padded.compare(last_) >= 0;
  last_.swap(padded);
  any_ = true;
  return rising;
}

bool ChainKeys::group_end(std::string_view table_key, int count) const {
  if (count <= 0) return true;
  const auto m = static_cast<std::size_t>(group_key_width(static_cast<int>(key_len_)));
  for (std::size_t i = 0; i < m; ++i) {
    const char a = i < table_key.size() ? table_key[i] : ' ';
    const char b = i < last_.size() ? last_[i] : ' ';
    if (a != b) return false;
  }
  return true;
}

// Ten characters, of which at most nine come from the key: a 12-character key gives its first nine
// and a blank.
std::string ChainKeys::expected_group_key() const {
  std::string k = last_.substr(0, static_cast<std::size_t>(group_key_width(static_cast<int>(key_len_))));
  k.resize(10, ' ');
  return k;
}

}  // namespace zel
