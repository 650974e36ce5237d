/*
 * Settles the files of a view before it is used: changes left in its journal are written out, and
 * a missing or damaged file ends in a message and a refusal. recover_view_files probes the files,
 * has replay bring them up to the journal's last change, then judges the control file as it stands
 * afterwards. check_view_counters works on the counters in the common state, so these must already
 * be loaded when it is called. Both return false when the view must not be opened.
 */
#include "shared/view_recovery.h"

#include <filesystem>
#include <system_error>

#include "shared/convert.h"
#include "shared/host.h"
#include "shared/screen_file.h"
#include "shared/screen_frame.h"
#include "shared/view_files.h"
#include "shared/view_journal.h"

namespace zel {
namespace {

// Slots the replay writes the pages through; they are free while a view
// is being opened.
constexpr int kReplayIndex = 11;
constexpr int kReplayData = 12;
constexpr std::uint8_t kScanF4 = 62;

// A path that exists but is no regular file, or whose size cannot be read, is wrong; empty and
// holding differ only in the size being zero.
enum class Presence { missing, empty, holding, wrong };

struct Probe {
  Presence presence = Presence::missing;
  long size = 0;
};

// A name that does not resolve and a status that cannot be read both count as missing, so the
// caller sees an error here as an absent file.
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
  // The prompt takes 26 characters, so it moves to the next row when too little of the window is
  // left: with a width of 80, from column 53 on.
  if (scr.col() > st.win_width - 28) scr.locate(scr.row() + 1, st.win_col);
  scr.print(", PRESS ANY KEY TO PROCEED");
  // Keys typed ahead are dropped first, or one of them would dismiss the message before it is
  // read.
  host.keyboard().discard();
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
  // Group numbers index both state tables, so the smaller upper bound is the limit for everything
  // taken from the journal.
  const int most = std::min<int>(st.group_tab.upper(1), st.group_key.upper());
  std::optional<TableImage> table = parse_control_text(j.base, most);
  const int block_bytes = 2 * st.block_words;
  bool fits = table.has_value();
  // Every page of every change is checked before the first one is written, so a journal that does
  // not fit the view's block and record lengths is refused with both files untouched.
  for (const JournalChange& c : j.changes)
    for (const PageWrite& p : c.pages)
      fits = fits && ((p.slot == view_slot::kIndex && static_cast<int>(p.bytes.size()) == block_bytes) ||
                      (p.slot == view_slot::kData && static_cast<int>(p.bytes.size()) == st.dat_reclen)) &&
             p.record >= 1;
  if (!fits) {
    refuse(host, "06-CANNOT READ " + without_extension(st.ctl_name) + " FROM DRIVE " + st.ctl_name.substr(0, 2), help);
    return false;
  }
  // Counters and slots are final values, not differences, so applying the changes in order leaves
  // those of the last one. Groups count from 1: slot data for group 3 lands in groups[2], and a
  // shorter table is first grown to 3.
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
  // Groups beyond the final count, left from the base text or an earlier change, are cut off.
  if (table->group_count >= 0 && table->groups.size() > static_cast<std::size_t>(table->group_count))
    table->groups.resize(static_cast<std::size_t>(table->group_count));

  // The pages, in the order they were acknowledged.
  const std::string ind = name_in_data_dir(st, st.ind_name), dat = name_in_data_dir(st, st.dat_name);
  bool ok = files.open_random(kReplayIndex, ind, block_bytes) == FileError::none &&
            files.open_random(kReplayData, dat, st.dat_reclen) == FileError::none;
  for (std::size_t i = 0; ok && i < j.changes.size(); ++i) {
    for (const PageWrite& p : j.changes[i].pages) {
      const int slot = p.slot == view_slot::kIndex ? kReplayIndex : kReplayData;
      // Whole pages are put at fixed record numbers, so a replay broken off here can be run again
      // from the same journal with the same result.
      files.buffer(slot) = p.bytes;
      if (files.put(slot, p.record) != FileError::none) {
        ok = false;
        break;
      }
    }
  }
  files.close(kReplayIndex);
  files.close(kReplayData);
  // The control file has not been written at this point, so the journal stays for another attempt.
  if (!ok) {
    show_cannot_store(host, st.ctl_name);
    return false;
  }
  // The index and data slots may hold these files (they are opened afresh)
  // or another view's.
  files.close(view_slot::kIndex);
  files.close(view_slot::kData);
  // The table has to be in the state before write_control_file, as ViewFiles is given nothing but
  // the host.
  restore_table(st, *table);
  // Groups count from 1, so neither value names a loaded group; -1 marks a view without records,
  // whose next id is still 1. Clearing the dirty flag keeps an older group buffer from counting as
  // a pending change.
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

}  // namespace

bool recover_view_files(Host& host, const HelpTopic& help) {
  CommonState& st = host.state();
  const std::string journal = journal_name(st.ctl_name);
  const Probe ctl = probe(host, st.ctl_name), dat = probe(host, st.dat_name), ind = probe(host, st.ind_name);
  // A view without a journal name gets a default probe, which reads as missing and skips the
  // replay.
  const Probe jnl = journal.empty() ? Probe{} : probe(host, journal);
  for (const auto& [p, name] : {std::pair{ctl, st.ctl_name}, std::pair{dat, st.dat_name}, std::pair{ind, st.ind_name},
                                std::pair{jnl, journal}}) {
    if (p.presence == Presence::wrong) {
      refuse_damaged(host, name, help);
      return false;
    }
  }
  // An empty journal goes through replay too, which finds no base in it and removes it.
  if (jnl.presence != Presence::missing && !replay(host, name_in_data_dir(st, journal), help)) return false;
  // The replay may have written the control file, so the earlier probe no longer holds.
  const Probe now = jnl.presence != Presence::missing ? probe(host, st.ctl_name) : ctl;
  // Without any data or index content a missing or empty control file is accepted, as for a new
  // view.
  const bool holding = dat.presence == Presence::holding || ind.presence == Presence::holding;
  if (holding && now.presence == Presence::missing) {
    refuse_missing(host, st.ctl_name, help);
    return false;
  }
  if (holding && now.presence == Presence::empty) {
    refuse_damaged(host, st.ctl_name, help);
    return false;
  }
  // The text is read only to prove that the file can be read; its content is not looked at here.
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
  // No id has been given out yet, so the data and index files need not exist.
  if (st.next_id <= 1) return true;
  // Ids run from 1 without gaps: with next_id 6, both last_id and record_count must be 5.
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
  // The data file may be longer than the counters ask for but not shorter: 5 records of 100 bytes
  // need at least 500.
  if (dat.size < static_cast<long>(st.last_id) * st.dat_reclen) {
    refuse_damaged(host, st.dat_name, help);
    return false;
  }
  // Records exist at this point, so an empty index cannot be right.
  if (ind.presence != Presence::holding) {
    refuse_damaged(host, st.ind_name, help);
    return false;
  }
  return true;
}

}  // namespace zel
