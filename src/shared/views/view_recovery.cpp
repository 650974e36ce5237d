#include "shared/views/view_recovery.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "shared/state/convert.h"
#include "shared/state/host.h"
#include "shared/screen/line_editor.h"
#include "shared/views/screen_file.h"
#include "shared/state/screen_frame.h"
#include "shared/views/chain_keys.h"
#include "shared/views/set_commit.h"
#include "shared/views/view_files.h"
#include "shared/views/view_journal.h"

namespace zel {
namespace {

// Slots the replay writes the pages through; they are free while a view
// is being opened.
constexpr int kReplayIndex = 11;
constexpr int kReplayData = 12;
constexpr std::uint8_t kScanF4 = 62;

enum class Presence { missing, empty, holding, wrong };

struct Probe {
  Presence presence = Presence::missing;
  long size = 0;
};

Probe probe(Host& host, const std::string& stored) {
  Probe p;
  std::filesystem::path path;
  if (host.drives().resolve(name_in_data_dir(host.state(), stored), path) != FileError::none) return p;
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return p;
  if (!std::filesystem::is_regular_file(status)) {
    p.presence = Presence::wrong;
    return p;
  }
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    p.presence = Presence::wrong;
    return p;
  }
  p.size = static_cast<long>(size);
  p.presence = size == 0 ? Presence::empty : Presence::holding;
  return p;
}

// The message, its pause, and on F4 the help page of a view that cannot
// be opened.
void refuse(Host& host, const std::string& text, const HelpTopic& help) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  clear_message_area(host);
  scr.print(text);
  if (scr.col() > st.win_width - 28) scr.locate(scr.row() + 1, st.win_col);
  scr.print(", PRESS ANY KEY TO PROCEED");
  const Key k = host.keyboard().wait(scr);
  if (k.extended && k.scan == kScanF4 && st.help_available > 0 && help) help(host, kDamagedViewTopic);
}

void refuse_missing(Host& host, const std::string& stored, const HelpTopic& help) {
  refuse(host, "62-" + stored + " IS MISSING", help);
}

void refuse_damaged(Host& host, const std::string& stored, const HelpTopic& help) {
  refuse(host, "63-" + stored + " IS DAMAGED", help);
}

// Replays the journal over the control file text it begins with: writes
// every page of every complete change into the index and data files, then
// the control file of the last change (which removes the journal). Returns
// false when the view is refused.
bool replay(Host& host, const std::string& journal, const HelpTopic& help) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  // A journal this run still has open holds no interruption, only changes
  // not yet in the control file: they are written out without a note.
  const bool own = files.is_open(view_slot::kJournal) && files.name(view_slot::kJournal) == journal;
  files.close(view_slot::kJournal);
  std::string bytes;
  if (files.read_file(journal, bytes) != FileError::none) {
    refuse(host, "06-CANNOT READ " + without_extension(st.ctl_name) + " FROM DRIVE " + st.ctl_name.substr(0, 2), help);
    return false;
  }
  const JournalContents j = decode_journal(bytes);
  const bool durable = files.sync_level() != SyncLevel::off;
  if (!j.has_base || j.changes.empty()) {
    // No change was acknowledged into it: the files are as the control
    // file says.
    files.remove(journal, durable);
    return true;
  }
  const int most = std::min<int>(st.group_tab.upper(1), st.group_key.upper());
  std::optional<TableImage> table = parse_control_text(j.base, most);
  const int block_bytes = 2 * st.block_words;
  bool fits = table.has_value();
  for (const JournalChange& c : j.changes)
    for (const PageWrite& p : c.pages)
      fits = fits && ((p.slot == view_slot::kIndex && static_cast<int>(p.bytes.size()) == block_bytes) ||
                      (p.slot == view_slot::kData && static_cast<int>(p.bytes.size()) == st.dat_reclen)) &&
             p.record >= 1;
  if (!fits) {
    refuse(host, "06-CANNOT READ " + without_extension(st.ctl_name) + " FROM DRIVE " + st.ctl_name.substr(0, 2), help);
    return false;
  }
  for (const JournalChange& c : j.changes) {
    table->ctl_key_len = c.counters[0];
    table->last_id = c.counters[1];
    table->group_count = c.counters[2];
    table->group_capacity = c.counters[3];
    table->next_id = c.counters[4];
    table->record_count = c.counters[5];
    for (const auto& [g, slot] : c.slots) {
      if (g < 1 || g > most) continue;
      if (table->groups.size() < static_cast<std::size_t>(g)) table->groups.resize(static_cast<std::size_t>(g));
      table->groups[static_cast<std::size_t>(g - 1)] = slot;
    }
  }
  if (table->group_count >= 0 && table->groups.size() > static_cast<std::size_t>(table->group_count))
    table->groups.resize(static_cast<std::size_t>(table->group_count));

  // The pages, in the order they were acknowledged.
  const std::string ind = name_in_data_dir(st, st.ind_name), dat = name_in_data_dir(st, st.dat_name);
  bool ok = files.open_random(kReplayIndex, ind, block_bytes) == FileError::none &&
            files.open_random(kReplayData, dat, st.dat_reclen) == FileError::none;
  for (std::size_t i = 0; ok && i < j.changes.size(); ++i) {
    for (const PageWrite& p : j.changes[i].pages) {
      const int slot = p.slot == view_slot::kIndex ? kReplayIndex : kReplayData;
      files.buffer(slot) = p.bytes;
      if (files.put(slot, p.record) != FileError::none) {
        ok = false;
        break;
      }
    }
  }
  files.close(kReplayIndex);
  files.close(kReplayData);
  if (!ok) {
    show_cannot_store(host, st.ctl_name);
    return false;
  }
  // The index and data slots may hold these files (they are opened afresh)
  // or another view's.
  files.close(view_slot::kIndex);
  files.close(view_slot::kData);
  restore_table(st, *table);
  st.loaded_group = static_cast<std::int16_t>(st.next_id == 1 ? -1 : 0);
  st.loaded_count = 0;
  st.group_dirty = 0;
  ViewFiles view(host);
  if (!view.write_control_file()) return false;
  if (!own)
    show_message(host, "61-NOTE:" + int_print(static_cast<long>(j.changes.size())) + "CHANGES TO " +
                         without_extension(st.ctl_name) + " RECOVERED");
  return true;
}

// True when the index holds exactly the records 1 .. last_id along the
// chain of the control file's group table (read into the state), in key
// order, under the group keys the updates give them (see ChainKeys).
bool index_holds(Host& host, const IndexGeometry& geo) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  if (files.open_random(kReplayIndex, name_in_data_dir(st, st.ind_name), geo.block_bytes, false) != FileError::none)
    return false;
  std::vector<char> seen(static_cast<std::size_t>(st.last_id) + 1, 0);
  ChainKeys keys(st.field_attr(11, st.key_field), st.key_len);
  const auto text_len = static_cast<std::size_t>(geo.text_len);
  long entries = 0;
  bool ok = true;
  for (int g = 1, steps = 0; ok && g != 0 && steps < st.group_count; ++steps, g = st.group_tab(3, g)) {
    const int count = st.group_tab(2, g);
    for (int i = 0; ok && i < count; ++i) {
      if (i % geo.slots_per_block == 0) ok = files.get(kReplayIndex, st.group_tab(1, g) + i / geo.slots_per_block) == FileError::none;
      if (!ok) break;
      const std::size_t at = static_cast<std::size_t>((i % geo.slots_per_block) * geo.slot_width);
      const std::string_view slot = std::string_view(files.buffer(kReplayIndex)).substr(at, 2 + text_len);
      const int id = bytes_int16(slot.substr(0, 2));
      ok = id >= 1 && id <= st.last_id && !seen[static_cast<std::size_t>(id)] && keys.entry(slot.substr(2));
      if (ok) seen[static_cast<std::size_t>(id)] = 1;
      ++entries;
    }
    ok = ok && keys.group_end(st.group_key(g), count);
  }
  files.close(kReplayIndex);
  return ok && entries == st.last_id;
}

// The entries of records 1 .. last_id side by side: the entry texts in id
// order in one string, and the order of the ids by key.
struct FlatEntries {
  std::string texts;
  std::size_t text_len = 0, key_from = 0, key_len = 0;
  std::vector<std::uint32_t> order;  // id - 1 of the k-th entry in key order

  int id(std::size_t k) const { return static_cast<int>(order[k]) + 1; }
  std::string_view text(std::size_t k) const {
    return std::string_view(texts).substr(static_cast<std::size_t>(order[k]) * text_len, text_len);
  }
  std::string_view key(std::size_t k) const { return text(k).substr(key_from, key_len); }
};

// The number of bits that hold every value up to `top`.
int width(std::uint64_t top) {
  int bits = 0;
  for (; top != 0; top >>= 1) ++bits;
  return bits;
}

// Sorts the positions 0 .. n-1 by their keys, equal keys by position. The
// first eight characters of a key make one number: each place's byte is
// replaced by its rank among the values that place takes, so that the
// number needs no more bits than the heads that occur ask for. With the
// position in its low bits, each number is one 64-bit item, sorted by
// counting, least significant digit first (up to 16 bits a pass). Only
// where the heads are equal are the rest of the keys compared.
void sort_by_key(FlatEntries& flat) {
  const std::size_t n = flat.texts.size() / std::max<std::size_t>(flat.text_len, 1);
  flat.order.resize(n);
  if (n == 0) return;
  const std::size_t head_len = std::min<std::size_t>(flat.key_len, 8);
  const auto key_at = [&](std::size_t i) {
    return reinterpret_cast<const std::uint8_t*>(flat.texts.data()) + i * flat.text_len + flat.key_from;
  };
  // The values each place of the head takes, then their ranks; place k
  // counts in steps of the product of the value counts after it.
  std::vector<std::array<std::uint64_t, 256>> rank(head_len);
  for (std::size_t place = 0; place < head_len; ++place) rank[place].fill(0);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* key = key_at(i);
    for (std::size_t place = 0; place < head_len; ++place) rank[place][key[place]] = 1;
  }
  std::uint64_t span = 1;
  bool fits = true;
  for (std::size_t place = head_len; place-- > 0;) {
    std::uint64_t values = 0;
    for (std::uint64_t& r : rank[place]) {
      const std::uint64_t seen = r;
      r = values * span;
      values += seen;
    }
    if (span > ~std::uint64_t{0} / values) fits = false;
    span *= values;  // wraps only where `fits` is false
  }
  const int at_bits = width(n - 1);
  const int head_bits = width(span - 1);
  fits = fits && head_bits + at_bits <= 64;
  std::vector<std::uint64_t> items(n);
  if (fits) {
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint8_t* key = key_at(i);
      std::uint64_t head = 0;
      for (std::size_t place = 0; place < head_len; ++place) head += rank[place][key[place]];
      items[i] = head << at_bits | i;
    }
    const int passes = (head_bits + 15) / 16;
    const int digit = passes > 0 ? (head_bits + passes - 1) / passes : 0;
    if (passes > 0 && (static_cast<std::size_t>(passes) << digit) > 4 * n) {
      std::sort(items.begin(), items.end());  // few items: the buckets would cost more
    } else if (passes > 0) {
      std::vector<std::uint64_t> spare(n);
      std::vector<std::uint32_t> count(std::size_t{1} << digit);
      const std::uint64_t mask = (std::uint64_t{1} << digit) - 1;
      for (int shift = at_bits; shift < at_bits + head_bits; shift += digit) {
        std::fill(count.begin(), count.end(), 0u);
        for (const std::uint64_t v : items) ++count[(v >> shift) & mask];
        std::uint32_t sum = 0;
        for (std::uint32_t& c : count) {
          const std::uint32_t here = c;
          c = sum;
          sum += here;
        }
        for (const std::uint64_t v : items) spare[count[(v >> shift) & mask]++] = v;
        items.swap(spare);
      }
    }
    const std::uint64_t at_mask = at_bits > 0 ? (std::uint64_t{1} << at_bits) - 1 : 0;
    for (std::size_t k = 0; k < n; ++k) {
      flat.order[k] = static_cast<std::uint32_t>(items[k] & at_mask);
      items[k] >>= at_bits;  // the head alone, for the rest of the keys
    }
  } else {
    // Heads of eight places each taking many values: the plain bytes.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> pairs(n);
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint8_t* key = key_at(i);
      std::uint64_t head = 0;
      for (std::size_t place = 0; place < 8; ++place) head = head << 8 | (place < head_len ? key[place] : 0u);
      pairs[i] = {head, static_cast<std::uint32_t>(i)};
    }
    std::sort(pairs.begin(), pairs.end());
    for (std::size_t k = 0; k < n; ++k) {
      flat.order[k] = pairs[k].second;
      items[k] = pairs[k].first;
    }
  }
  if (flat.key_len > 8) {
    const auto rest = [&](std::uint32_t i) {
      return std::string_view(flat.texts).substr(i * flat.text_len + flat.key_from + 8, flat.key_len - 8);
    };
    for (std::size_t from = 0; from < n;) {
      std::size_t to = from + 1;
      while (to < n && items[to] == items[from]) ++to;
      if (to - from > 1)
        std::sort(flat.order.begin() + static_cast<std::ptrdiff_t>(from), flat.order.begin() + static_cast<std::ptrdiff_t>(to),
                  [&](std::uint32_t a, std::uint32_t b) {
                    const int c = rest(a).compare(rest(b));
                    return c != 0 ? c < 0 : a < b;
                  });
      from = to;
    }
  }
}

// Copies `len` bytes, a field's worth, in a few fixed-size moves (the
// last one overlapping the one before) rather than a call per field.
void copy_short(char* to, const std::uint8_t* from, std::size_t len) {
  if (len >= 8) {
    for (std::size_t i = 0; i + 8 < len; i += 8) std::memcpy(to + i, from + i, 8);
    std::memcpy(to + len - 8, from + len - 8, 8);
  } else if (len >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + len - 4, from + len - 4, 4);
  } else {
    for (std::size_t i = 0; i < len; ++i) to[i] = static_cast<char>(from[i]);
  }
}

// The entries of records 1 .. last_id of the data file in key order (see
// index_entries_from_data). False when the data file cannot be read.
bool flat_entries_from_data(Host& host, const IndexGeometry& geo, int key_at, FlatEntries& flat) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  if (files.open_random(kReplayData, name_in_data_dir(st, st.dat_name), st.dat_reclen, false) != FileError::none)
    return false;
  const auto reclen = static_cast<std::size_t>(st.dat_reclen);
  const auto text_len = static_cast<std::size_t>(geo.text_len);
  const std::size_t count = static_cast<std::size_t>(std::max<int>(st.last_id, 0));
  // The fields that go into the entry text, each a copy from the record
  // (translated as for storage) to its place in the text.
  struct Piece {
    std::size_t from, to, len;
  };
  std::vector<Piece> pieces;
  for (int f = 1; f <= st.field_count; ++f) {
    const int at = st.field_attr(11, f), pos = st.field_attr(5, f), len = st.field_attr(3, f);
    if (at <= 0 || pos <= 0 || len <= 0 || static_cast<std::size_t>(pos - 1 + len) > reclen) continue;
    if (static_cast<std::size_t>(at - 1 + len) > text_len) continue;
    pieces.push_back({static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(at - 1), static_cast<std::size_t>(len)});
  }
  std::size_t span_from = reclen, span_to = 0;
  for (const Piece& p : pieces) {
    span_from = std::min(span_from, p.from);
    span_to = std::max(span_to, p.from + p.len);
  }
  const std::array<std::uint8_t, 256>& xlat = storage_translation(st);
  // Characters below the first one the translation changes are copied as
  // they are.
  int kept_below = 0;
  while (kept_below < 256 && xlat[static_cast<std::size_t>(kept_below)] == kept_below) ++kept_below;

  // Every entry text side by side, from the records read in runs of about
  // a megabyte.
  flat.text_len = text_len;
  flat.texts.assign(count * text_len, ' ');
  const long run_records = std::max<long>(1, (1L << 20) / static_cast<long>(std::max<std::size_t>(reclen, 1)));
  std::string run;
  for (std::size_t first = 0; first < count;) {
    const long n = std::min<long>(run_records, static_cast<long>(count - first));
    if (files.read_records(kReplayData, static_cast<long>(first) + 1, n, run) != FileError::none ||
        run.size() != static_cast<std::size_t>(n) * reclen) {
      files.close(kReplayData);
      return false;
    }
    for (long r = 0; r < n; ++r, ++first) {
      const auto* rec = reinterpret_cast<const std::uint8_t*>(run.data()) + static_cast<std::size_t>(r) * reclen;
      char* text = flat.texts.data() + first * text_len;
      // Most records hold no character the translation changes anywhere
      // in the stretch the fields come from: one look over it, then plain
      // copies.
      std::uint8_t top = 0;
      for (std::size_t i = span_from; i < span_to; ++i) top = std::max(top, rec[i]);
      if (top < kept_below) {
        for (const Piece& p : pieces) copy_short(text + p.to, rec + p.from, p.len);
        continue;
      }
      for (const Piece& p : pieces) {
        std::uint8_t top = 0;
        for (std::size_t i = 0; i < p.len; ++i) top = std::max(top, rec[p.from + i]);
        if (top < kept_below) {
          std::memcpy(text + p.to, rec + p.from, p.len);
        } else {
          for (std::size_t i = 0; i < p.len; ++i) text[p.to + i] = static_cast<char>(xlat[rec[p.from + i]]);
        }
      }
    }
  }
  files.close(kReplayData);
  flat.key_from = std::min(static_cast<std::size_t>(std::max(key_at - 1, 0)), text_len);
  flat.key_len = std::min(static_cast<std::size_t>(std::max<int>(st.key_len, 0)), text_len - flat.key_from);
  sort_by_key(flat);
  return true;
}

// One entry as the index holds it.
struct EntryView {
  int id;
  std::string_view text, key;
};

// Writes `count` entries, in key order, as the index afresh (see
// write_index_afresh); entry(k) gives the k-th.
template <typename EntryAt>
bool write_entries_afresh(Host& host, const IndexGeometry& geo, std::size_t count, const EntryAt& entry) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  const int most = std::min<int>(st.group_tab.upper(1), st.group_key.upper());
  const int cap = st.group_capacity;
  int per = std::max(1, cap / 2);
  if (most > 0) per = std::max<int>(per, static_cast<int>((count + static_cast<std::size_t>(most) - 1) / static_cast<std::size_t>(most)));
  if (per > cap || (static_cast<long>(count) + per - 1) / per * geo.blocks_per_group > 32767) return false;
  const std::string ind = name_in_data_dir(st, st.ind_name), fresh = ind + "$";
  // A leftover of an interrupted rebuild is cut to nothing; a new file is
  // not (cutting it would only make the file system write it out at its
  // closing).
  if (files.open_random(kReplayIndex, fresh, geo.block_bytes) != FileError::none ||
      (files.length(kReplayIndex) > 0 && files.truncate(kReplayIndex, 0) != FileError::none))
    return false;
  // The index is laid out in memory and written in runs of about 256 KiB,
  // each one handed to the disk at once so that the disk writes while the
  // rest is laid out: each group's blocks from its first on, the blocks it
  // holds entries in blank-filled, the ones it keeps for growing zero
  // bytes (as a file shows a range never written).
  const int groups = static_cast<int>((count + static_cast<std::size_t>(per) - 1) / static_cast<std::size_t>(per));
  const auto block_bytes = static_cast<std::size_t>(geo.block_bytes);
  const auto slot_width = static_cast<std::size_t>(geo.slot_width);
  const auto spb = static_cast<std::size_t>(geo.slots_per_block);
  const bool durable = files.sync_level() != SyncLevel::off;
  constexpr std::size_t kRun = 256 * 1024;
  std::string image;
  image.reserve(kRun + static_cast<std::size_t>(geo.blocks_per_group) * block_bytes);
  long image_first = 1;  // the block the image begins with
  const auto write_image = [&] {
    if (files.write_records(kReplayIndex, image_first, image) != FileError::none) return false;
    if (durable) files.start_writeback(kReplayIndex);
    image_first += static_cast<long>(image.size() / block_bytes);
    image.clear();
    return true;
  };
  bool written = true;
  for (int g = 1; g <= groups && written; ++g) {
    const std::size_t from = static_cast<std::size_t>(g - 1) * static_cast<std::size_t>(per);
    const std::size_t to = std::min(count, from + static_cast<std::size_t>(per));
    const int first = (g - 1) * geo.blocks_per_group + 1;
    if (image.size() >= kRun) {
      image.resize(static_cast<std::size_t>(first - image_first) * block_bytes, '\0');
      written = write_image();
    }
    const std::size_t start = static_cast<std::size_t>(first - image_first) * block_bytes;
    image.resize(start, '\0');
    image.resize(start + (to - from + spb - 1) / spb * block_bytes, ' ');
    for (std::size_t i = from; i < to; ++i) {
      const EntryView e = entry(i);
      char* slot = image.data() + start + (i - from) / spb * block_bytes + (i - from) % spb * slot_width;
      const auto id = static_cast<std::uint16_t>(e.id);
      slot[0] = static_cast<char>(id & 0xff);
      slot[1] = static_cast<char>(id >> 8);
      std::memcpy(slot + 2, e.text.data(), std::min(e.text.size(), slot_width - 2));
    }
    st.group_tab(1, g) = static_cast<std::int16_t>(first);
    st.group_tab(2, g) = static_cast<std::int16_t>(to - from);
    st.group_tab(3, g) = static_cast<std::int16_t>(g < groups ? g + 1 : 0);
    Text gk(entry(to - 1).key.substr(0, static_cast<std::size_t>(std::max<int>(std::min<int>(st.key_len, 9), 0))));
    gk.resize(10, ' ');
    st.group_key(g) = gk;
  }
  if (!written || !write_image()) {
    files.close(kReplayIndex);
    delete_file(host.drives(), fresh);
    return false;
  }
  st.group_count = static_cast<std::int16_t>(groups);
  st.loaded_group = static_cast<std::int16_t>(st.next_id == 1 ? -1 : 0);
  st.loaded_count = 0;
  st.group_dirty = 0;
  // The new index and the new control file go into place together.
  ViewFiles view(host);
  return view.write_control_file_with_index(kReplayIndex, fresh);
}

// Builds the index and the group table afresh from records 1 .. last_id
// of the data file (see write_index_afresh).
bool rebuild_index(Host& host, const IndexGeometry& geo) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  // The view's slots may hold the old index; they are opened afresh.
  files.close(view_slot::kIndex);
  files.close(view_slot::kData);
  FlatEntries flat;
  if (!flat_entries_from_data(host, geo, st.field_attr(11, st.key_field), flat)) return false;
  return write_entries_afresh(host, geo, flat.order.size(), [&](std::size_t k) {
    return EntryView{flat.id(k), flat.text(k), flat.key(k)};
  });
}

}  // namespace

bool index_entries_from_data(Host& host, const IndexGeometry& geo, int key_at, std::vector<IndexEntry>& entries) {
  entries.clear();
  FlatEntries flat;
  if (!flat_entries_from_data(host, geo, key_at, flat)) return false;
  entries.reserve(flat.order.size());
  for (std::size_t k = 0; k < flat.order.size(); ++k)
    entries.push_back({Text(flat.key(k)), Text(flat.text(k)), static_cast<std::int16_t>(flat.id(k))});
  return true;
}

bool write_index_afresh(Host& host, const IndexGeometry& geo, const std::vector<IndexEntry>& entries) {
  return write_entries_afresh(host, geo, entries.size(), [&](std::size_t k) {
    return EntryView{entries[k].id, entries[k].text, entries[k].key};
  });
}

bool rebuild_view_index(Host& host) {
  CommonState& st = host.state();
  const IndexGeometry geo = index_geometry(st);
  if (!geo.usable() || st.key_field < 1 || st.field_attr(11, st.key_field) < 1 || st.group_capacity < 2) return false;
  return rebuild_index(host, geo);
}

bool check_view_index(Host& host, const HelpTopic& help) {
  CommonState& st = host.state();
  if (st.next_id <= 1) return true;
  std::string text;
  const int most = std::min<int>(st.group_tab.upper(1), st.group_key.upper());
  if (host.files().read_file(name_in_data_dir(st, st.ctl_name), text) != FileError::none) return true;
  const std::optional<TableImage> table = parse_control_text(text, most);
  const IndexGeometry geo = index_geometry(st);
  if (!geo.usable() || st.key_field < 1 || st.field_attr(11, st.key_field) < 1) return true;
  const Probe ind = probe(host, st.ind_name);
  bool sound = false;
  if (table) {
    const std::int16_t loaded = st.loaded_group, count = st.loaded_count, dirty = st.group_dirty;
    restore_table(st, *table);
    st.loaded_group = 0;
    sound = check_group_table(st, geo, ind.size / geo.block_bytes) == TableFault::none && index_holds(host, geo);
    st.loaded_group = loaded;
    st.loaded_count = count;
    st.group_dirty = dirty;
  }
  if (sound) return true;
  // The counters and the data file agree (checked before), the index or
  // the group table does not: the only way back is a new index. Only files
  // of whole records and blocks are taken for it: other lengths tell of a
  // screen file that no longer fits them, and nothing is written then.
  const Probe dat = probe(host, st.dat_name);
  const bool whole = st.dat_reclen > 0 && dat.size % st.dat_reclen == 0 && ind.size % geo.block_bytes == 0 &&
                     st.group_capacity >= 2 && st.key_len == st.ctl_key_len;
  if (!whole || !rebuild_index(host, geo)) {
    refuse(host, "06-CANNOT READ " + without_extension(st.ctl_name) + " FROM DRIVE " + st.ctl_name.substr(0, 2), help);
    return false;
  }
  show_message(host, "61-NOTE: INDEX OF " + without_extension(st.ctl_name) + " REBUILT FROM ITS DATA FILE");
  return true;
}

bool recover_view_files(Host& host, const HelpTopic& help) {
  CommonState& st = host.state();
  // A set of new files that an interruption left half moved into place.
  if (!finish_commit(host, commit_file_name(st.dat_name))) {
    refuse_damaged(host, commit_file_name(st.dat_name), help);
    return false;
  }
  const std::string journal = journal_name(st.ctl_name);
  const Probe ctl = probe(host, st.ctl_name), dat = probe(host, st.dat_name), ind = probe(host, st.ind_name);
  const Probe jnl = journal.empty() ? Probe{} : probe(host, journal);
  for (const auto& [p, name] : {std::pair{ctl, st.ctl_name}, std::pair{dat, st.dat_name}, std::pair{ind, st.ind_name},
                                std::pair{jnl, journal}}) {
    if (p.presence == Presence::wrong) {
      refuse_damaged(host, name, help);
      return false;
    }
  }
  if (jnl.presence != Presence::missing && !replay(host, name_in_data_dir(st, journal), help)) return false;
  const Probe now = jnl.presence != Presence::missing ? probe(host, st.ctl_name) : ctl;
  const bool holding = dat.presence == Presence::holding || ind.presence == Presence::holding;
  if (holding && now.presence == Presence::missing) {
    refuse_missing(host, st.ctl_name, help);
    return false;
  }
  if (holding && now.presence == Presence::empty) {
    refuse_damaged(host, st.ctl_name, help);
    return false;
  }
  if (now.presence == Presence::holding) {
    std::string text;
    if (host.files().read_file(name_in_data_dir(st, st.ctl_name), text) != FileError::none) {
      refuse_damaged(host, st.ctl_name, help);
      return false;
    }
  }
  return true;
}

bool check_view_counters(Host& host, const HelpTopic& help) {
  CommonState& st = host.state();
  if (st.next_id <= 1) return true;
  if (st.record_count != st.last_id || st.last_id != st.next_id - 1) {
    refuse_damaged(host, st.ctl_name, help);
    return false;
  }
  const Probe dat = probe(host, st.dat_name), ind = probe(host, st.ind_name);
  if (dat.presence == Presence::missing) {
    refuse_missing(host, st.dat_name, help);
    return false;
  }
  if (ind.presence == Presence::missing) {
    refuse_missing(host, st.ind_name, help);
    return false;
  }
  if (dat.size < static_cast<long>(st.last_id) * st.dat_reclen) {
    refuse_damaged(host, st.dat_name, help);
    return false;
  }
  if (ind.presence != Presence::holding) {
    refuse_damaged(host, st.ind_name, help);
    return false;
  }
  return true;
}

}  // namespace zel
