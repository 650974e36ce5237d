#include "shared/views/index_update.h"

#include <algorithm>
#include <optional>

#include "shared/views/adm_record.h"
#include "shared/state/convert.h"
#include "shared/screen/help_viewer.h"
#include "shared/state/host.h"
#include "shared/screen/line_editor.h"
#include "shared/views/screen_file.h"
#include "shared/state/screen_frame.h"
#include "shared/views/view_files.h"
#include "shared/views/view_journal.h"
#include "shared/views/view_lookup.h"
#include "shared/views/view_recovery.h"

namespace zel {
namespace {

constexpr int kAdmSlot = 5;
constexpr int kScreenSlot = 4;
constexpr int kOtherIndex = 17;
constexpr int kLogInput = 18;
constexpr const char* kRebuild = "REBUILD";  // behind the data file
constexpr const char* kRebuildTopic = "0.06.4";
constexpr std::uint8_t kScanF4 = 62;

std::string trim(std::string_view s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

std::string base(std::string_view stored) { return std::string(stored.substr(0, stored.size() >= 4 ? stored.size() - 4 : 0)); }

void wait_message(Host& host, const std::string& text, const char* topic = nullptr) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  clear_message_area(host);
  scr.print(text);
  const Key k = host.keyboard().wait(scr);
  if (topic && k.extended && k.scan == kScanF4 && st.help_available > 0) show_help(host, topic);
}

void message_54(Host& host, const std::string& screen) {
  const CommonState& st = host.state();
  wait_message(host, "54-SCREEN " + screen + " IS NOT AN 'ALTERNATE' OF " + without_extension(st.dat_name));
}

void message_55(Host& host, const std::string& ind) {
  wait_message(host, "55-" + ind + " CANNOT BE UPDATED, PLEASE RE-BUILD", kRebuildTopic);
}

// The fields of the data file's master screen with their positions.
std::optional<MasterFields> master_fields(Host& host) {
  const CommonState& st = host.state();
  FileSlots& files = host.files();
  if (files.open_input(kScreenSlot, name_in_data_dir(st, base(st.dat_name) + ".SCR")) != FileError::none) {
    files.close(kScreenSlot);
    return std::nullopt;
  }
  MasterFields m = read_master_fields(files, kScreenSlot);
  files.close(kScreenSlot);
  if (m.end == FieldRead::damaged || m.fields.empty()) return std::nullopt;
  return m;
}

// The label of the first field with a length of a screen file.
std::optional<Text> first_stored_label(Host& host, const std::string& screen) {
  FileSlots& files = host.files();
  std::optional<Text> out;
  if (files.open_input(kScreenSlot, name_in_data_dir(host.state(), screen + ".SCR")) == FileError::none) {
    ScreenField field;
    while (read_screen_field(files, kScreenSlot, field) == FieldRead::field)
      if (field.attr[3] > 0) {
        out = field.label;
        break;
      }
  }
  files.close(kScreenSlot);
  return out;
}

// The state of the view in use that working on another index changes.
struct SavedView {
  std::string ind, ctl;
  std::int16_t key_field, key_len, state_code;
  TableImage table;
  std::int16_t loaded_group, loaded_count, group_dirty, ctl_dirty;
  explicit SavedView(const CommonState& st)
      : ind(st.ind_name), ctl(st.ctl_name), key_field(st.key_field), key_len(st.key_len), state_code(st.state_code),
        table(table_image(st)), loaded_group(st.loaded_group), loaded_count(st.loaded_count),
        group_dirty(st.group_dirty), ctl_dirty(st.ctl_dirty) {}
  void restore(CommonState& st) const {
    st.ind_name = ind;
    st.ctl_name = ctl;
    st.key_field = key_field;
    st.key_len = key_len;
    st.state_code = state_code;
    restore_table(st, table);
    st.loaded_group = loaded_group;
    st.loaded_count = loaded_count;
    st.group_dirty = group_dirty;
    st.ctl_dirty = ctl_dirty;
  }
};

// Puts the other index's names, key and table into the state: its own
// control file's group table when it holds one, else an empty table with
// the counters of the data file. False when its control file is damaged.
bool take_other(Host& host, const OtherIndex& oi) {
  CommonState& st = host.state();
  // The view's own index and data file are opened again by whoever needs
  // them next: the checks of the other index's table must not look at them.
  host.files().close(view_slot::kIndex);
  host.files().close(view_slot::kData);
  st.ind_name = oi.ind;
  st.ctl_name = oi.ctl;
  st.key_len = static_cast<std::int16_t>(oi.key_len);
  st.state_code = 0;
  std::string text;
  const int most = std::min<int>(st.group_tab.upper(1), st.group_key.upper());
  TableImage t;
  t.group_capacity = st.cfg_group_capacity;
  if (host.files().read_file(name_in_data_dir(st, oi.ctl), text) == FileError::none && !text.empty()) {
    const auto parsed = parse_control_text(text, most);
    if (!parsed) return false;
    t = *parsed;
  }
  if (t.group_capacity < 2) t.group_capacity = st.cfg_group_capacity;
  t.ctl_key_len = st.key_len;
  restore_table(st, t);
  st.loaded_group = 0;
  st.loaded_count = 0;
  st.group_dirty = 0;
  return true;
}

// Sets the data file's counters for writing the other index.
void data_counters(CommonState& st, const SavedView& saved) {
  st.last_id = saved.table.last_id;
  st.next_id = saved.table.next_id;
  st.record_count = saved.table.record_count;
  st.ctl_key_len = st.key_len;
}

// The entries of the other index along its chain; false when its blocks
// cannot be read.
bool read_other_entries(Host& host, const IndexGeometry& geo, std::vector<IndexEntry>& out, int key_at) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  out.clear();
  if (st.next_id <= 1 || st.group_count <= 0) return true;
  if (check_group_table(st, geo, -1) != TableFault::none) return false;
  if (files.open_random(kOtherIndex, name_in_data_dir(st, st.ind_name), geo.block_bytes, false) != FileError::none)
    return false;
  bool ok = true;
  std::string blocks;
  for (int g = 1, steps = 0; ok && g != 0 && steps < st.group_count; ++steps, g = st.group_tab(3, g)) {
    const int count = st.group_tab(2, g);
    const long nblocks = (count + geo.slots_per_block - 1) / geo.slots_per_block;
    ok = files.read_records(kOtherIndex, st.group_tab(1, g), nblocks, blocks) == FileError::none;
    for (int i = 0; ok && i < count; ++i) {
      const std::size_t at = static_cast<std::size_t>((i / geo.slots_per_block) * geo.block_bytes +
                                                      (i % geo.slots_per_block) * geo.slot_width);
      IndexEntry e;
      e.id = bytes_int16(std::string_view(blocks).substr(at, 2));
      e.text = blocks.substr(at + 2, static_cast<std::size_t>(geo.text_len));
      e.key = e.text.substr(static_cast<std::size_t>(key_at - 1), static_cast<std::size_t>(st.key_len));
      out.push_back(std::move(e));
    }
  }
  files.close(kOtherIndex);
  return ok;
}

// One change of the log: the entry before it, and after it for UP and IN.
struct LogChange {
  char code = 0;  // 'A', 'U', 'D', 'I'
  std::int16_t id = 0, new_id = 0;
  Text text, new_text;
};

// A log line "AD 12 text": the code, the id with its sign place and one
// blank, the entry text of at most `text_len` characters.
bool parse_line(const std::string& line, std::string& code, std::int16_t& id, Text& text, int text_len) {
  if (line.size() < 5) return false;
  code = line.substr(0, 2);
  if (code != "AD" && code != "UP" && code != "DE" && code != "IN") return false;
  if (line[2] != ' ') return false;
  std::size_t i = 3;
  long v = 0;
  const std::size_t digits = i;
  while (i < line.size() && i < digits + 5 && line[i] >= '0' && line[i] <= '9') v = v * 10 + (line[i++] - '0');
  if (i == digits || i >= line.size() || line[i] != ' ' || v < 1 || v > 32767) return false;
  text = line.substr(i + 1);
  if (static_cast<int>(text.size()) > text_len) return false;
  text.resize(static_cast<std::size_t>(text_len), ' ');
  id = static_cast<std::int16_t>(v);
  return true;
}

// The whole log; nullopt (message 53 with the line's number shown) when a
// line is garbled, so that nothing is replayed from it.
std::optional<std::vector<LogChange>> read_log(Host& host, int text_len) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  std::vector<LogChange> out;
  if (files.open_input(kLogInput, st.log_name) != FileError::none) {
    files.close(kLogInput);
    return out;
  }
  std::string line, code, code2;
  long n = 0;
  bool ok = true;
  while (ok && !files.eof(kLogInput) && files.read_line(kLogInput, line) == FileError::none) {
    ++n;
    LogChange c;
    ok = parse_line(line, code, c.id, c.text, text_len);
    if (ok && (code == "UP" || code == "IN")) {
      ++n;
      ok = !files.eof(kLogInput) && files.read_line(kLogInput, line) == FileError::none &&
           parse_line(line, code2, c.new_id, c.new_text, text_len) && code2 == code;
    }
    c.code = code.empty() ? 0 : code[0];
    if (ok) out.push_back(std::move(c));
  }
  files.close(kLogInput);
  if (!ok) {
    wait_message(host, "53-" + without_extension(st.log_name) + " LINE" + int_print(n) + "IS GARBLED");
    return std::nullopt;
  }
  return out;
}

// The log replayed onto the entries: "AD" after the equal keys, "DE"
// removes the entry of the id and text, "UP" and "IN" replace it (moving
// it after the equal keys of its new place when the key changed). A change
// that finds no entry is taken as the rules of the log say: "DE" and "IN"
// ignored, "UP" inserted. Each entry keeps a sequence number, its place
// among equal keys: the old entries in index order, then every entry
// placed by the log in log order; the result is sorted on key and number.
std::vector<IndexEntry> replay(std::vector<IndexEntry> entries, const std::vector<LogChange>& log, int key_at, int key_len) {
  struct Held {
    Text text;
    long seq = -1;  // -1: no entry holds this id
  };
  std::vector<Held> by_id(32768);
  long seq = 0;
  for (IndexEntry& e : entries)
    if (e.id >= 1) by_id[static_cast<std::size_t>(e.id)] = {std::move(e.text), seq++};
  const auto at = static_cast<std::size_t>(key_at - 1), len = static_cast<std::size_t>(key_len);
  auto same_key = [&](const Text& a, const Text& b) { return a.compare(at, len, b, at, len) == 0; };
  for (const LogChange& c : log) {
    Held& old = by_id[static_cast<std::size_t>(c.id)];
    const bool found = old.seq >= 0 && old.text == c.text;
    switch (c.code) {
      case 'A': old = {c.text, seq++}; break;
      case 'D':
        if (found) old.seq = -1;
        break;
      default: {
        if (c.code == 'I' && !found) break;
        const long place = found && same_key(old.text, c.new_text) ? old.seq : seq++;
        if (found) old.seq = -1;
        by_id[static_cast<std::size_t>(c.new_id)] = {c.new_text, place};
      }
    }
  }
  std::vector<std::pair<long, std::int16_t>> order;
  for (std::size_t id = 1; id < by_id.size(); ++id)
    if (by_id[id].seq >= 0) order.emplace_back(by_id[id].seq, static_cast<std::int16_t>(id));
  std::vector<IndexEntry> out;
  out.reserve(order.size());
  for (const auto& [place, id] : order) {
    Held& h = by_id[static_cast<std::size_t>(id)];
    out.push_back(IndexEntry{h.text.substr(at, len), std::move(h.text), id});
  }
  std::vector<long> places(32768, 0);
  for (const auto& [place, id] : order) places[static_cast<std::size_t>(id)] = place;
  std::sort(out.begin(), out.end(), [&](const IndexEntry& a, const IndexEntry& b) {
    const int k = a.key.compare(b.key);
    return k != 0 ? k < 0 : places[static_cast<std::size_t>(a.id)] < places[static_cast<std::size_t>(b.id)];
  });
  return out;
}

// True when the entries hold each record 1 .. last_id once.
bool holds_every_record(const std::vector<IndexEntry>& entries, int last_id) {
  if (static_cast<int>(entries.size()) != last_id) return false;
  std::vector<char> seen(static_cast<std::size_t>(last_id) + 1, 0);
  for (const IndexEntry& e : entries) {
    if (e.id < 1 || e.id > last_id || seen[static_cast<std::size_t>(e.id)]) return false;
    seen[static_cast<std::size_t>(e.id)] = 1;
  }
  return true;
}

void write_mark(Host& host, const OtherIndex& oi, const char* what) {
  FileSlots& files = host.files();
  const std::string name = name_in_data_dir(host.state(), rebuild_mark(oi.ctl));
  if (files.open_output(kLogInput, name) == FileError::none) files.write_line(kLogInput, what);
  files.close(kLogInput);
  if (files.sync_level() != SyncLevel::off) files.sync_file(name);
}

// Empty when the index carries no mark.
std::string read_mark(Host& host, const OtherIndex& oi) {
  std::string text;
  if (host.files().read_file(name_in_data_dir(host.state(), rebuild_mark(oi.ctl)), text) != FileError::none) return {};
  return kRebuild;
}

void remove_mark(Host& host, const OtherIndex& oi) {
  const std::string name = name_in_data_dir(host.state(), rebuild_mark(oi.ctl));
  if (file_exists(host.drives(), name)) host.files().remove(name, host.files().sync_level() != SyncLevel::off);
}

// Builds the other index afresh from the data file; the state must hold it
// (take_other) with the data file's counters.
bool rebuild_from_data(Host& host, const OtherIndex& oi) {
  const IndexGeometry geo = index_geometry(host.state());
  if (!geo.usable()) return false;
  std::vector<IndexEntry> entries;
  return index_entries_from_data(host, geo, oi.key_at, entries) && write_index_afresh(host, geo, entries);
}

// Brings one other index up to date: the log replayed onto its entries,
// or (`log` empty: a garbled log, a replay that does not hold every
// record) its entries built from the data file. False: message 55.
bool bring_up_to_date(Host& host, const OtherIndex& oi, const SavedView& saved,
                      const std::optional<std::vector<LogChange>>& log) {
  CommonState& st = host.state();
  if (!take_other(host, oi)) return false;
  const IndexGeometry geo = index_geometry(st);
  if (!geo.usable()) return false;
  std::vector<IndexEntry> entries;
  const bool readable = read_other_entries(host, geo, entries, oi.key_at);
  data_counters(st, saved);
  if (readable && log) {
    entries = replay(std::move(entries), *log, oi.key_at, oi.key_len);
    if (holds_every_record(entries, st.last_id)) return write_index_afresh(host, geo, entries);
  }
  if (!rebuild_from_data(host, oi)) return false;
  show_message(host, "61-NOTE: INDEX OF " + oi.screen + " REBUILT FROM ITS DATA FILE");
  return true;
}

}  // namespace

std::string rebuild_mark(const std::string& ctl) { return base(ctl) + ".RBD"; }

std::vector<OtherIndex> other_indexes(Host& host, bool tell) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  std::vector<OtherIndex> out;
  std::vector<std::string> screens;
  const std::string data = base(st.dat_name);
  if (files.open_random(kAdmSlot, st.adm_path + "SCREEN.ADM", kAdmReclen, false) == FileError::none) {
    const long records = files.length(kAdmSlot) / kAdmReclen;
    for (long n = 1; n <= records; ++n) {
      if (files.get(kAdmSlot, n) != FileError::none) break;
      const std::string raw = files.buffer(kAdmSlot);
      if (adm_table_end(raw)) break;
      AdmRecord r = tie_adm_record(raw);
      if (r.kind == "PC" || r.kind == "DB") continue;
      const std::string dv = trim(r.data_view), sv = trim(r.screen_view);
      if (dv.size() < 3 || sv.size() < 3 || dv.substr(2) != data.substr(2)) continue;
      const std::string screen = data.substr(0, 2) + sv.substr(2);
      if (std::find(screens.begin(), screens.end(), screen) == screens.end()) screens.push_back(screen);
    }
  }
  files.close(kAdmSlot);
  if (screens.size() < 2) return out;
  const auto master = master_fields(host);
  for (const std::string& screen : screens) {
    OtherIndex oi;
    oi.screen = screen;
    if (screen == data) {
      oi.ind = data + ".IND";
      oi.ctl = data + ".CTL";
      if (!master) continue;
      for (const ScreenField& f : master->fields)
        if (f.attr[11] == 1) oi.key_at = 1, oi.key_len = f.attr[3];
    } else {
      const auto label = master ? first_stored_label(host, screen) : std::nullopt;
      const ScreenField* key = nullptr;
      if (label)
        for (const ScreenField& f : master->fields)
          if (f.attr[3] > 0 && f.attr[11] > 0 && f.label == *label) key = &f;
      if (!key) {
        if (tell) message_54(host, screen);
        continue;
      }
      if (key->attr[11] == 1) continue;  // it shares the master's index
      oi.ind = screen + ".INS";
      oi.ctl = screen + ".CTS";
      oi.key_at = key->attr[11];
      oi.key_len = key->attr[3];
    }
    if (oi.ind != st.ind_name && oi.key_len > 0) out.push_back(oi);
  }
  return out;
}

bool other_journals_settled(Host& host) {
  CommonState& st = host.state();
  for (const OtherIndex& oi : other_indexes(host, false)) {
    const std::string jn = journal_name(oi.ctl);
    if (jn.empty() || !file_exists(host.drives(), name_in_data_dir(st, jn))) continue;
    wait_message(host, "37-OPEN " + oi.screen + " FIRST: ITS CHANGES ARE NOT YET IN " + without_extension(st.ind_name),
                 kRebuildTopic);
    return false;
  }
  return true;
}

void mark_other_indexes(Host& host) {
  for (const OtherIndex& oi : other_indexes(host, false)) write_mark(host, oi, kRebuild);
}

void settle_log(Host& host) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  if (files.is_open(view_slot::kLog)) return;
  const std::string owner_name = log_owner_name(st);
  std::string log, owner;
  const bool pending = files.read_file(st.log_name, log) == FileError::none && !log.empty();
  files.read_file(owner_name, owner);
  if (pending && owner.size() > 1) {
    // The data file and the index the log was written for.
    const auto blank = owner.find(' ');
    const std::string dat = owner.substr(0, blank), ind = trim(owner.substr(std::min(owner.size(), blank + 1)));
    const std::string saved_dat = st.dat_name, saved_ind = st.ind_name;
    st.dat_name = dat;
    st.ind_name = std::string(ind.substr(0, ind.find_first_of("\r\n")));
    mark_other_indexes(host);
    st.dat_name = saved_dat;
    st.ind_name = saved_ind;
  }
  if (pending) files.remove(st.log_name, false);
}

void note_log_owner(Host& host) {
  const CommonState& st = host.state();
  FileSlots& files = host.files();
  if (files.open_output(kLogInput, log_owner_name(st)) == FileError::none)
    files.write_line(kLogInput, st.dat_name + " " + st.ind_name);
  files.close(kLogInput);
}

std::string log_owner_name(const CommonState& st) {
  return st.log_name.size() > 4 ? st.log_name.substr(0, st.log_name.size() - 4) + ".VEW" : st.log_name + ".VEW";
}

bool prepare_other_indexes(Host& host) {
  CommonState& st = host.state();
  const std::vector<OtherIndex> others = other_indexes(host, false);
  const SavedView saved(st);
  bool sound = true;
  for (const OtherIndex& oi : others) {
    if (read_mark(host, oi).empty()) continue;
    bool done = take_other(host, oi);
    if (done) {
      data_counters(st, saved);
      done = rebuild_from_data(host, oi);
    }
    saved.restore(st);
    if (done) {
      remove_mark(host, oi);
      show_message(host, "61-NOTE: INDEX OF " + oi.screen + " REBUILT FROM ITS DATA FILE");
    } else {
      sound = false;
      message_55(host, oi.ind);
    }
  }
  saved.restore(st);
  return sound;
}

bool own_index_sound(Host& host) {
  CommonState& st = host.state();
  OtherIndex own;
  own.screen = base(st.ind_name);
  own.ind = st.ind_name;
  own.ctl = st.ctl_name;
  if (read_mark(host, own).empty()) return true;
  const IndexGeometry geo = index_geometry(st);
  std::vector<IndexEntry> entries;
  const TableImage before = table_image(st);
  host.files().close(view_slot::kIndex);
  host.files().close(view_slot::kData);
  if (geo.usable() && st.key_field > 0 &&
      index_entries_from_data(host, geo, st.field_attr(11, st.key_field), entries) &&
      write_index_afresh(host, geo, entries)) {
    remove_mark(host, own);
    show_message(host, "61-NOTE: INDEX OF " + own.screen + " REBUILT FROM ITS DATA FILE");
    return true;
  }
  restore_table(st, before);
  message_55(host, own.ind);
  return false;
}

bool rebuild_other_indexes(Host& host) {
  CommonState& st = host.state();
  const SavedView saved(st);
  bool all = true;
  for (const OtherIndex& oi : other_indexes(host, false)) {
    bool done = take_other(host, oi);
    if (done) {
      data_counters(st, saved);
      done = rebuild_from_data(host, oi);
    }
    saved.restore(st);
    if (done) remove_mark(host, oi);
    all = all && done;
  }
  return all;
}

void update_other_indexes(Host& host, bool changed) {
  CommonState& st = host.state();
  const std::vector<OtherIndex> others = other_indexes(host, changed);
  const SavedView saved(st);
  host.files().close(view_slot::kLog);
  if (changed && !others.empty()) {
    Screen& scr = host.screen();
    scr.clear();
    scr.locate(12, 30);
    scr.print("FILE MAINTENANCE IN PROGRESS ...");
    const IndexGeometry geo = index_geometry(st);
    const auto log = read_log(host, geo.text_len);
    for (const OtherIndex& oi : others) {
      const bool done = bring_up_to_date(host, oi, saved, log);
      saved.restore(st);
      if (done) {
        remove_mark(host, oi);
      } else {
        write_mark(host, oi, kRebuild);
        message_55(host, oi.ind);
      }
    }
  }
  saved.restore(st);
  // Every change of the log is in the other indexes now (or their marks
  // say they must be rebuilt): the log holds nothing still to be replayed.
  if (host.files().open_output(kLogInput, st.log_name) == FileError::none) host.files().close(kLogInput);
  host.files().close(kLogInput);
  if (!changed) return;
  st.loaded_group = 0;
  st.ctl_dirty = 0;
  st.group_dirty = 0;
  st.state_code = 0;
  read_control_header(host);
}

}  // namespace zel
