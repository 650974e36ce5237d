#include "shared/views/record_update.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "shared/state/host.h"
#include "shared/screen/line_editor.h"
#include "shared/eval/query_fields.h"
#include "shared/state/screen_frame.h"
#include "shared/views/view_files.h"

namespace zel {
namespace {

constexpr int kHighestId = 32767;
constexpr int kHighestBlock = 32767;

Text padded(std::string_view s, std::size_t n) {
  Text out(s.substr(0, std::min(s.size(), n)));
  out.resize(n, ' ');
  return out;
}

// The first n characters of s (blank-filled when s is shorter).
Text head(const Text& s, int n) { return padded(s, static_cast<std::size_t>(std::max(n, 0))); }

// Compares the first m characters of a and b by character code, each
// blank-filled to m.
int compare_head(std::string_view a, std::string_view b, int m) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(m, 0)); ++i) {
    const auto ca = static_cast<unsigned char>(i < a.size() ? a[i] : ' ');
    const auto cb = static_cast<unsigned char>(i < b.size() ? b[i] : ' ');
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

// Overwrites text from 1-based position `pos` with `value` cut or
// blank-filled to `len` characters (each character of value through
// `xlat` when given), as far as the text reaches, with no string made on
// the way; returns whether anything changed.
bool overwrite_field(Text& text, int pos, std::string_view value, int len,
                     const std::array<std::uint8_t, 256>* xlat = nullptr) {
  if (pos < 1 || static_cast<std::size_t>(pos) > text.size() || len <= 0) return false;
  const std::size_t at = static_cast<std::size_t>(pos - 1);
  const std::size_t n = std::min(static_cast<std::size_t>(len), text.size() - at);
  bool changed = false;
  for (std::size_t i = 0; i < n; ++i) {
    char c = ' ';
    if (i < value.size()) c = xlat ? static_cast<char>((*xlat)[static_cast<std::uint8_t>(value[i])]) : value[i];
    if (text[at + i] != c) {
      text[at + i] = c;
      changed = true;
    }
  }
  return changed;
}

}  // namespace

RecordUpdate::RecordUpdate(ViewFiles& files) : files_(files), host_(files.host()) {}

bool RecordUpdate::ready() {
  if (!files_.ensure_sound()) return false;
  const CommonState& st = host_.state();
  const int kf = st.key_field;
  const bool key_ok = kf >= 1 && kf <= st.field_attr.upper(1) && st.key_len >= 1 &&
                      st.field_attr(11, kf) >= 1 &&
                      st.field_attr(11, kf) + st.key_len - 1 <= files_.geometry().text_len;
  if (!key_ok) {
    show_cannot_read(host_, st.ctl_name);
    return false;
  }
  return true;
}

Text RecordUpdate::prepared_key() const {
  const CommonState& st = host_.state();
  return head(prepare_for_storage(st, st.field_value(st.key_field)), st.key_len);
}

Text RecordUpdate::key_of(const Text& entry) const {
  const CommonState& st = host_.state();
  const std::size_t at = static_cast<std::size_t>(std::max<int>(st.field_attr(11, st.key_field), 1) - 1);
  return padded(at < entry.size() ? std::string_view(entry).substr(at) : std::string_view(),
                static_cast<std::size_t>(std::max<int>(st.key_len, 0)));
}

Text RecordUpdate::group_key_of(const Text& key) const {
  return padded(head(key, std::min<int>(host_.state().key_len, 9)), 10);
}

const Text& RecordUpdate::kept_value(int f) const {
  static const Text none;
  return f >= 0 && static_cast<std::size_t>(f) < kept_.size() ? kept_[static_cast<std::size_t>(f)] : none;
}

void RecordUpdate::keep(int f, const Text& value) {
  if (f < 0) return;
  if (static_cast<std::size_t>(f) >= kept_.size()) kept_.resize(static_cast<std::size_t>(f) + 1);
  kept_[static_cast<std::size_t>(f)] = value;
}

bool RecordUpdate::find_group(int n) {
  if (!ready()) return false;
  CommonState& st = host_.state();
  const int m = std::clamp(n, 0, 9);
  key_text = prepared_key();
  beyond_last = 1;
  if (st.group_count == 0) {
    cur_group = 1;
    beyond_last = 0;
    return true;
  }
  // Halving over the group keys in chain order finds the first group whose
  // key is not below the key; the walk goes on from there only past groups
  // that end in keys equal to it in their first 9 characters.
  const std::vector<int>& chain = files_.chain();
  int g = 1;
  if (!chain.empty()) g = chain[std::min(files_.first_at_or_above(chain, key_text, m), chain.size() - 1)];
  bool placed = false;
  for (int steps = 0; steps < st.group_count && !placed; ++steps) {
    const int order = compare_head(st.group_key(g), key_text, m);
    const int next = st.group_tab(3, g);
    if (order > 0) {
      placed = true;
    } else if (order == 0) {
      // Group keys hold 9 characters: a longer key with the same first 9
      // belongs here only if it is not above the group's last key.
      placed = true;
      if (n > 9 && next != 0) {
        std::int16_t id = 0;
        Text last;
        if (!files_.read_entry(g, st.group_tab(2, g), id, last)) return false;
        if (compare_head(key_of(last), key_text, n) < 0) placed = false;
      }
    } else if (next == 0) {
      beyond_last = 0;
      placed = true;
    }
    if (!placed) {
      if (next < 1 || next > st.group_count) break;
      g = next;
    }
  }
  if (!placed) {
    show_cannot_read(host_, st.ctl_name);
    return false;
  }
  cur_group = g;
  return files_.load_group(g);
}

void RecordUpdate::prepare_first_group() {
  CommonState& st = host_.state();
  files_.note_reshaped();
  st.group_count = 1;
  st.group_tab(1, 1) = 1;
  st.group_tab(2, 1) = 0;
  st.group_tab(3, 1) = 0;
  st.group_key(1) = Text(10, ' ');
  st.loaded_group = 1;
  st.loaded_count = 0;
  cur_group = 1;
  beyond_last = 0;
}

// Makes the group the operation works in the loaded one.
bool RecordUpdate::take_loaded_group() {
  CommonState& st = host_.state();
  if (st.group_count == 0 || st.loaded_group == -1) {
    // Nothing on disk: group 1 lives in memory from now on.
    if (st.group_count == 0 || st.group_tab(2, 1) == 0) {
      prepare_first_group();
    } else {
      st.loaded_group = 1;
      st.loaded_count = st.group_tab(2, 1);
      cur_group = 1;
    }
    st.group_dirty = 1;
    return true;
  }
  if (cur_group == st.loaded_group && cur_group >= 1) return true;
  return find_group(st.key_len);
}

bool RecordUpdate::add_record() {
  if (!ready()) return false;
  if (host_.state().group_count == 0)
    prepare_first_group();
  else if (!find_group(host_.state().key_len))
    return false;
  return insert_entry();
}

bool RecordUpdate::insert_entry() {
  if (!ready()) return false;
  CommonState& st = host_.state();
  if (keep_id <= 0 && st.next_id >= kHighestId) {
    show_cannot_store(host_, st.dat_name);
    return false;
  }
  if (!take_loaded_group()) return false;
  const Text start_text = update_mode == 1 && rebuild_entry == 0 ? old_text : Text();
  // A split moves the key's place; after it the placing starts again.
  for (int attempt = 0;; ++attempt) {
    if (attempt > 3) {
      show_cannot_store(host_, st.ind_name);
      return false;
    }
    key_text = prepared_key();
    st.group_dirty = 1;
    const int count = st.loaded_count;
    if (count >= st.group_capacity) {
      if (!split() || !find_group(st.key_len)) return false;
      st.group_dirty = 1;
      continue;
    }
    if (beyond_last == 0) {
      cur_pos = count + 1;
      st.group_key(cur_group) = group_key_of(key_text);
    } else if (count == 0 || key_of(st.entry_text(1)) > key_text) {
      cur_pos = 1;
    } else if (!(key_of(st.entry_text(count)) > key_text)) {
      cur_pos = count + 1;
    } else {
      // Halving: entry lo is not above the key, entry hi is. An entry equal
      // to the key that the search meets takes the new one directly after it.
      int lo = 1, hi = count, pos = lo;
      for (;;) {
        const Text k = key_of(st.entry_text(pos));
        if (k == key_text) {
          cur_pos = pos + 1;
          break;
        }
        if (k < key_text)
          lo = pos;
        else
          hi = pos;
        pos = (lo + hi) / 2;
        if (pos == lo) {
          cur_pos = pos + 1;
          break;
        }
      }
    }
    break;
  }
  for (int i = st.loaded_count; i >= cur_pos; --i) {
    st.entry_id(i + 1) = st.entry_id(i);
    st.entry_text(i + 1) = st.entry_text(i);
  }
  st.entry_text(cur_pos) = start_text;
  st.group_tab(2, cur_group) = static_cast<std::int16_t>(st.group_tab(2, cur_group) + 1);
  ++st.loaded_count;
  ++st.record_count;
  if (keep_id > 0) {
    st.entry_id(cur_pos) = static_cast<std::int16_t>(keep_id);
    if (top_freed == 1) {
      ++st.next_id;
      ++st.last_id;
    }
  } else {
    st.entry_id(cur_pos) = st.next_id;
    ++st.next_id;
    ++st.last_id;
  }
  // The freed id is taken now; it must not be handed out twice.
  keep_id = 0;
  top_freed = 0;
  return store_record();
}

int RecordUpdate::free_block_range() const {
  const CommonState& st = host_.state();
  const int bpg = files_.geometry().blocks_per_group;
  if (bpg < 1) return 0;
  // Candidates are the ranges 1, 1 + bpg, 1 + 2 bpg, ...: the lowest that
  // no group's blocks overlap is taken (without dropped groups, the range
  // after the highest one). A group's blocks overlap at most two
  // candidates, so one of the first 2 x group_count + 1 is free.
  const int groups = std::max<int>(st.group_count, 0);
  std::vector<bool> taken(static_cast<std::size_t>(2 * groups + 1), false);
  for (int g = 1; g <= groups; ++g) {
    const long f = st.group_tab(1, g);
    if (f < 1) continue;
    for (long c : {(f - 1) / bpg, (f + bpg - 2) / bpg})
      if (c < static_cast<long>(taken.size())) taken[static_cast<std::size_t>(c)] = true;
  }
  long c = 0;
  while (c < static_cast<long>(taken.size()) && taken[static_cast<std::size_t>(c)]) ++c;
  const long cand = 1 + c * bpg;
  return cand + bpg - 1 <= kHighestBlock ? static_cast<int>(cand) : 0;
}

bool RecordUpdate::room_for_split() const {
  const CommonState& st = host_.state();
  return st.group_count + 1 <= st.group_tab.upper(1) && st.group_count + 1 <= st.group_key.upper() &&
         free_block_range() > 0;
}

bool RecordUpdate::split() {
  CommonState& st = host_.state();
  const int g = cur_group;
  const int full = st.loaded_count;
  // room_for_split, with the free range looked for once.
  const int first = st.group_count + 1 <= st.group_tab.upper(1) && st.group_count + 1 <= st.group_key.upper()
                        ? free_block_range()
                        : 0;
  if (first == 0 || g < 1 || g != st.loaded_group) {
    show_cannot_store(host_, st.ind_name);
    return false;
  }
  const int half = st.group_capacity / 2;
  const int G = st.group_count + 1;
  const Text g_key = st.group_key(g);
  const std::int16_t g_next = st.group_tab(3, g);
  const std::int16_t g_count = st.group_tab(2, g);

  st.group_count = static_cast<std::int16_t>(G);
  st.group_tab(1, G) = static_cast<std::int16_t>(first);
  st.group_key(G) = g_key;
  st.group_tab(3, G) = g_next;
  st.group_tab(3, g) = static_cast<std::int16_t>(G);
  st.group_tab(2, g) = static_cast<std::int16_t>(half);
  st.group_tab(2, G) = static_cast<std::int16_t>(full - half);
  st.group_key(g) = group_key_of(key_of(st.entry_text(half)));
  if (!files_.write_entries(first, half + 1, full)) {
    // The group stays whole in memory and in the table.
    st.group_count = static_cast<std::int16_t>(G - 1);
    st.group_tab(3, g) = g_next;
    st.group_tab(2, g) = g_count;
    st.group_key(g) = g_key;
    st.group_dirty = 1;
    return false;
  }
  files_.note_split(g, G);
  st.loaded_count = static_cast<std::int16_t>(half);
  st.loaded_group = static_cast<std::int16_t>(g);
  st.group_dirty = 1;
  return true;
}

bool RecordUpdate::update_record() {
  if (!ready()) return false;
  CommonState& st = host_.state();
  if (cur_group != st.loaded_group || cur_pos < 1 || cur_pos > st.loaded_count) return false;
  key_text = prepared_key();
  if (key_of(st.entry_text(cur_pos)) == key_text) return store_record();
  // The entry moves: make sure it can be placed again before it is removed.
  if (!room_for_split()) {
    show_cannot_store(host_, st.ind_name);
    return false;
  }
  if (!delete_entry()) return false;
  return add_record();
}

bool RecordUpdate::delete_entry() {
  if (!ready()) return false;
  CommonState& st = host_.state();
  if (st.loaded_group < 1 || cur_group != st.loaded_group || cur_pos < 1 || cur_pos > st.loaded_count)
    return false;
  keep_id = st.entry_id(cur_pos);
  top_freed = 0;
  if (keep_id == st.next_id - 1) {
    --st.next_id;
    --st.last_id;
    top_freed = 1;
  }
  --st.record_count;
  --st.browse_pos;

  if (st.loaded_count > 1) {
    if (cur_pos == st.loaded_count) {
      // The lower count hides the old last slot; no block is rewritten.
      --st.group_tab(2, cur_group);
      --st.loaded_count;
      st.group_key(cur_group) = group_key_of(key_of(st.entry_text(st.loaded_count)));
      return true;
    }
    // The entries after it move up one place (the arrays are contiguous;
    // both ends are checked by their subscripts).
    std::int16_t* const ids = &st.entry_id(cur_pos);
    Text* const texts = &st.entry_text(cur_pos);
    const std::size_t after = static_cast<std::size_t>(st.loaded_count - cur_pos);
    (void)st.entry_id(st.loaded_count);
    (void)st.entry_text(st.loaded_count);
    std::copy(ids + 1, ids + 1 + after, ids);
    std::copy(texts + 1, texts + 1 + after, texts);
    --st.group_tab(2, cur_group);
    --st.loaded_count;
    st.group_dirty = 1;
    return true;
  }

  // The group is empty now.
  st.group_dirty = 0;
  st.loaded_count = 0;
  if (st.group_count == 1) {
    files_.note_reshaped();
    st.last_id = 0;
    st.next_id = 1;
    st.loaded_group = -1;
    st.record_count = 0;
    cur_group = 1;
    beyond_last = 0;
    st.group_count = 0;
    st.group_tab(1, 1) = 1;
    st.group_tab(2, 1) = 0;
    st.group_tab(3, 1) = 0;
    keep_id = 0;
    top_freed = 0;
    return true;
  }
  const int nxt = st.group_tab(3, cur_group);
  st.loaded_group = 0;
  auto before = [&](int g) {
    for (int p = 1; p <= st.group_count; ++p)
      if (st.group_tab(3, p) == g) return p;
    return 0;
  };
  int drop = cur_group;
  if (cur_group == 1 && nxt != 0) {
    for (int k = 1; k <= 3; ++k) st.group_tab(k, 1) = st.group_tab(k, nxt);
    st.group_key(1) = st.group_key(nxt);
    drop = nxt;
  } else {
    const int p = before(cur_group);
    if (p == 0) {
      show_message(host_, "47-UPDATE BUG");
      return false;
    }
    st.group_tab(3, p) = static_cast<std::int16_t>(nxt);
  }
  drop_group(drop);
  return true;
}

void RecordUpdate::drop_group(int d) {
  CommonState& st = host_.state();
  files_.note_reshaped();
  if (d < st.group_count) {
    for (int g = d; g < st.group_count; ++g) {
      for (int k = 1; k <= 3; ++k) st.group_tab(k, g) = st.group_tab(k, g + 1);
      st.group_key(g) = st.group_key(g + 1);
    }
    for (int g = 1; g < st.group_count; ++g)
      if (st.group_tab(3, g) > d) --st.group_tab(3, g);
  }
  --st.group_count;
}

bool RecordUpdate::renumber() {
  CommonState& st = host_.state();
  const int freed = keep_id;
  keep_id = 0;
  if (top_freed == 1 || st.next_id == 1 || freed < 1) {
    top_freed = 0;
    return true;
  }
  top_freed = 0;
  if (!ready()) return false;
  const int top = st.next_id - 1;
  const int m = std::min<int>(st.key_len, 9);
  if (!files_.read_data_record(top)) return false;
  Text last;
  if (static_cast<std::size_t>(top) < group_of_.size() && group_of_[static_cast<std::size_t>(top)] > 0) {
    const int moved = move_top(group_of_[static_cast<std::size_t>(top)], top, freed, last, true);
    if (moved != 0) return moved > 0;
  }
  load_fields(st.key_field, st.key_field);
  key_text = prepared_key();
  // The groups below the record's key are passed over by halving.
  const std::vector<int>& chain = files_.chain();
  int g = 1;
  if (!chain.empty()) {
    const std::size_t p = files_.first_at_or_above(chain, key_text, m);
    g = p < chain.size() ? chain[p] : 0;
  }
  for (int steps = 0; steps < st.group_count && g >= 1 && g <= st.group_count; ++steps) {
    const int next = st.group_tab(3, g);
    if (compare_head(st.group_key(g), key_text, m) < 0) {
      g = next;
      continue;
    }
    const int moved = move_top(g, top, freed, last, false);
    if (moved != 0) return moved > 0;
    if (!last.empty() && key_of(last) > key_text) break;
    g = next;
  }
  show_message(host_, "47-DELETE BUG");
  return false;
}

int RecordUpdate::move_top(int g, int top, int freed, Text& last, bool hinted) {
  CommonState& st = host_.state();
  last.clear();
  if (g < 1 || g > st.group_count) return 0;
  const auto moved = [&](const Text& text) {
    if (static_cast<std::size_t>(freed) < group_of_.size()) group_of_[static_cast<std::size_t>(freed)] = static_cast<std::int16_t>(g);
    files_.log_line("IN", top, text);
    files_.log_line("IN", freed, text);
    --st.next_id;
    --st.last_id;
    return 1;
  };
  if (files_.changing() && st.state_code < 3 && st.loaded_group > 0 && g != st.loaded_group) {
    // Another group than the loaded one: the id is changed in its block,
    // held by the change, and the loaded group stays in memory.
    bool found = false;
    Text text;
    if (!files_.patch_entry_id(g, top, freed, found, text)) return -1;
    if (!found) {
      if (st.group_tab(2, g) > 0) last = text;
      return 0;
    }
    if (!files_.write_data_record(freed)) return -1;
    return moved(text);
  }
  if (hinted && g != st.loaded_group) return 0;  // a hint never changes the loaded group
  if (!files_.load_group(g)) return -1;
  for (int i = 1; i <= st.loaded_count; ++i) {
    if (st.entry_id(i) != top) continue;
    // The record moves first; the index follows only when it is stored.
    if (!files_.write_data_record(freed)) return -1;
    const Text text = st.entry_text(i);
    st.entry_id(i) = static_cast<std::int16_t>(freed);
    st.group_dirty = 1;
    return moved(text);
  }
  if (st.loaded_count > 0) last = st.entry_text(st.loaded_count);
  return 0;
}

void RecordUpdate::map_entry_groups() {
  if (!files_.entry_groups(group_of_)) group_of_.clear();
}

bool RecordUpdate::store_record() {
  CommonState& st = host_.state();
  if (st.ctl_dirty == 2) return true;
  if (cur_pos < 1 || cur_pos > st.loaded_count) return false;
  const int fields = std::min<int>(st.field_count, st.field_attr.upper(1));
  const std::size_t text_len = static_cast<std::size_t>(files_.geometry().text_len);

  Text& entry = st.entry_text(cur_pos);
  if (entry.empty() || rebuild_entry == 1 || update_mode == 0) entry.assign(text_len, ' ');
  entry.resize(text_len, ' ');
  bool changed = false;
  const std::array<std::uint8_t, 256>& xlat = storage_translation(st);
  for (int f = 1; f <= fields; ++f) {
    if (st.field_attr(11, f) <= 0) continue;
    changed = overwrite_field(entry, st.field_attr(11, f), st.field_value(f), st.field_attr(3, f), &xlat) || changed;
  }
  if (changed) st.group_dirty = 1;

  const int id = st.entry_id(cur_pos);
  if (!(log_code == "UP" && id == old_id && entry == old_text)) {
    if (log_code == "UP") files_.log_line("UP", old_id, old_text);
    st.ctl_dirty = 1;
    files_.log_line(log_code, id, entry);
  }

  st.dat_rec.resize(static_cast<std::size_t>(std::max<int>(st.dat_reclen, 0)), ' ');
  for (int f = 1; f <= fields; ++f) {
    if (st.screen_kind > 0 && (st.field_attr(7, f) == 3 || st.field_attr(6, f) != 2)) continue;
    if (st.field_attr(5, f) < 1 || st.field_attr(3, f) <= 0) continue;
    if (st.field_value(f).empty()) continue;
    overwrite_field(st.dat_rec, st.field_attr(5, f), st.field_value(f), st.field_attr(3, f));
    if (st.field_attr(16, f) == 1) keep(f, st.field_value(f));
  }
  return files_.write_data_record(id);
}

void RecordUpdate::load_fields(int a, int b) {
  CommonState& st = host_.state();
  const int last = std::min<int>(b, st.field_attr.upper(1));
  for (int f = std::max(a, 1); f <= last; ++f) {
    load_field_from_record(st, f);
    if (st.field_attr(16, f) == 1 && st.field_attr(5, f) >= 1 && st.field_attr(3, f) > 0) keep(f, st.field_value(f));
  }
}

}  // namespace zel
