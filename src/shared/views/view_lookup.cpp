/*
 * Finds a view's record by scanning SCREEN.ADM, checks the first line of its control file, and
 * counts and loads the fields of its screen file. The functions work on the common state and the
 * file slots of the host, and close the slot they opened before they return. find_view settles
 * screen_kind and, for an alternate, the data names; the header and field readers then open files
 * by the names in the state. count_screen_fields sets the field_count that read_screen_fields
 * takes as its limit, so counting comes first. Most failures are shown to the user here, but
 * read_screen_fields only returns a flag.
 */
#include "shared/views/view_lookup.h"

#include <algorithm>
#include <array>

#include "shared/views/adm_record.h"
#include "shared/state/convert.h"
#include "shared/state/host.h"
#include "shared/screen/line_editor.h"
#include "shared/views/screen_file.h"
#include "shared/state/screen_frame.h"
#include "shared/views/set_commit.h"

namespace zel {
namespace {

constexpr int kAdmSlot = 5;
constexpr int kControlSlot = 4;
// The one-key answer reports F4 as scan code minus 54.
constexpr int kAnswerF4 = 8;

// Drops the drive letter and the colon. The min keeps substr from throwing on a name shorter than
// two characters.
std::string from_third(std::string_view name) { return std::string(name.substr(std::min<std::size_t>(2, name.size()))); }

// A view name taken from an administration record (drive, ":", name up to
// the first blank), or empty when what is there is no view name.
std::string stored_view_name(std::string_view field) {
  std::string name = name_to_blank(field);
  // Less than three characters leaves no name after the drive and the colon.
  if (name.size() < 3 || name[1] != ':' || !valid_view_name(std::string_view(name).substr(2))) return {};
  return name;
}

enum class Search { going, found, not_found, cancelled, alternate };

// The question put when a screen is registered both as a master and as an
// alternate under the same access name.
Search ask_alternate(Host& host, const std::string& shown, const HelpTopic& help) {
  // F2, F3 and a look at the help end the search as cancelled. "A" picks the alternate, and other
  // keys pick the master; F4 is one of those when no help is available.
  CommonState& st = host.state();
  clear_message_area(host);
  host.screen().locate(st.msg_row + 1, st.win_col + 15);
  host.screen().print("IF " + shown + " IS AN 'ALTERNATE' SCREEN ENTER A");
  KeyAnswer k = get_key(host);
  if (k.key_code == key_code::kF2 || k.key_code == key_code::kF3) return Search::cancelled;
  if ((k.key_code == kAnswerF4 || k.key_code == key_code::kHelp) && st.help_available > 0) {
    if (help) help(host, "0.03");
    return Search::cancelled;
  }
  if (k.key_code == key_code::kOrdinary && k.ch == 'A') return Search::alternate;
  return Search::found;
}

}  // namespace

FoundView find_view(Host& host, std::string_view key_field_name, const HelpTopic& help) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  FoundView res;
  const std::string shown = without_extension(st.scr_name);
  // Names are compared without their drive, so a record matches whichever drive it gives.
  const std::string key_tail = from_third(to_width(shown, 10));
  const std::string wanted_key_name = to_width(key_field_name, 12);
  const bool by_key = st.state_code >= 1000;
  const bool masters_only = st.screen_kind == 0;

  // Holds what is needed of a master and of an alternate while the scan goes on, since the slot's
  // buffer is filled anew for the next record.
  struct Seen {
    bool seen = false;
    int record = 0;
    std::string right;
    std::string data_view;
  } master, alternate;

  const std::string adm = st.adm_path + "SCREEN.ADM";
  const bool open = files.open_random(kAdmSlot, adm, kAdmReclen, false) == FileError::none;
  // A file that cannot be opened counts as having no records: the scan is skipped and the search
  // ends as failed.
  const long records = open ? files.length(kAdmSlot) / kAdmReclen : 0;
  Search outcome = Search::going;
  for (long n = 1; outcome == Search::going && n <= records; ++n) {
    if (files.get(kAdmSlot, n) != FileError::none || adm_table_end(files.buffer(kAdmSlot))) break;
    AdmRecord r = tie_adm_record(files.buffer(kAdmSlot));
    const bool report = r.kind == "PC" || r.kind == "DB";
    if (report != (st.state_code == 6)) continue;
    set_adm_drives(st, r);
    const bool own = adm_for_access(r, st.access_name);

    if (by_key) {
      if (r.key_name != wanted_key_name || from_third(r.data_view) != key_tail) continue;
      // A record of another access name is noted and the scan goes on, as one of the user's own
      // may follow. in_use therefore stays true even when the search succeeds.
      if (!own) {
        res.in_use = true;
        continue;
      }
      res.record = static_cast<int>(n);
      res.right = r.kind;
      // A key search that ends at a master leaves screen_kind as it was on entry.
      if (!adm_is_master(r)) {
        st.screen_kind = 1;
        res.alternate = stored_view_name(r.screen_view);
        if (res.alternate.empty()) {
          outcome = Search::not_found;
          break;
        }
      }
      outcome = Search::found;
      break;
    }

    if (from_third(r.screen_view) != key_tail) continue;
    if (!own) {
      res.in_use = true;
      continue;
    }
    const bool is_master = adm_is_master(r);
    // Alternates are passed over without a question, and the first master ends the scan.
    if (masters_only) {
      if (is_master) {
        master = {true, static_cast<int>(n), r.kind, r.data_view};
        outcome = Search::found;
      }
      continue;
    }
    Seen& mine = is_master ? master : alternate;
    // Until both kinds have been seen, a later record replaces an earlier one of its kind, so the
    // last counts. Once both are there the question is put, and each of its answers ends the scan.
    mine = {true, static_cast<int>(n), r.kind, r.data_view};
    if (master.seen && alternate.seen) {
      outcome = ask_alternate(host, shown, help);
    } else {
      // Set while the other kind may still turn up. If the master is chosen, 3 becomes 0 below.
      st.screen_kind = is_master ? 3 : 1;
    }
  }
  files.close(kAdmSlot);

  // The scan ran out with at most one kind seen, so there is nothing to ask. With neither seen the
  // outcome stays `going`, which ends as a failure.
  if (outcome == Search::going && !by_key && !masters_only) {
    if (master.seen) outcome = Search::found;
    else if (alternate.seen) outcome = Search::alternate;
  }
  // A search by key has already filled the result inside the loop.
  if (!by_key && outcome == Search::found) {
    st.screen_kind = 0;
    res.record = master.record;
    res.right = master.right;
  }
  if (outcome == Search::alternate) {
    st.screen_kind = 1;
    res.record = alternate.record;
    res.right = alternate.right;
    // An alternate is of use only with a proper data view name; without one the search fails as if
    // nothing had been found.
    if (stored_view_name(alternate.data_view).empty()) {
      outcome = Search::not_found;
    } else {
      set_data_names(st, alternate.data_view);
      outcome = Search::found;
    }
  }
  if (outcome == Search::found) return res;
  // Clears what an unfinished match may have left. A cancelled search returns with `failed` false
  // and no message, so a caller can tell it from a failed one.
  res.record = 0;
  res.right.clear();
  res.alternate.clear();
  if (outcome == Search::cancelled) return res;
  res.failed = true;
  show_message(host, res.in_use ? "02-" + shown + " IS USED BY OTHER ACCESS NAMES"
                                : "03-" + shown + " HAS NO REFERENCE IN ADMINISTRATION FILE");
  return res;
}

ControlHeader read_control_header(Host& host) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  // Starts from the worst case: a header counts as damaged until one of the tests below shows
  // otherwise.
  ControlHeader result = ControlHeader::damaged;
  std::array<std::int16_t, 6> v{};
  if (const FileError e = files.open_input(kControlSlot, name_in_data_dir(st, st.ctl_name)); e != FileError::none) {
    // Only a control file that is not there reads as empty.
    result = e == FileError::not_found ? ControlHeader::empty : ControlHeader::damaged;
  } else {
    std::string line;
    files.read_line(kControlSlot, line);
    // The six counters are numbers separated by blanks (or commas).
    std::size_t count = 0;
    bool numbers = true;
    std::size_t p = 0;
    while (numbers) {
      while (p < line.size() && (line[p] == ' ' || line[p] == ',' || line[p] == '\t')) ++p;
      if (p >= line.size()) break;
      std::size_t start = p;
      while (p < line.size() && line[p] != ' ' && line[p] != ',' && line[p] != '\t') ++p;
      // Items after the sixth are counted but not converted, so further text on the line does no
      // harm. An item among the first six that is no number ends the loop.
      if (count < v.size()) numbers = int_item_value(std::string_view(line).substr(start, p - start), v[count]);
      ++count;
    }
    // A blank first line with more text after it is not an empty file; it falls through to
    // damaged.
    const bool blank_file = count == 0 && files.eof(kControlSlot);
    if (blank_file) {
      result = ControlHeader::empty;
    } else if (numbers && count >= v.size()) {
      const auto [key_len, last_id, groups, capacity, next_id, records] = v;
      // Tested before the other counters, which do not matter when no id has been given out.
      if (next_id <= 1) {
        // The counters must agree with each other: next_id 51 calls for last_id 50. The group
        // count has to fit the group table, which is indexed by it.
        result = ControlHeader::empty;
      } else if (key_len >= 0 && last_id == next_id - 1 && groups >= 1 && groups <= st.group_tab.upper(1) &&
                 capacity >= 1 && records >= 0) {
        result = ControlHeader::read;
      }
    }
  }
  files.close(kControlSlot);

  // The state's counters are replaced only here, after the whole header has passed.
  if (result == ControlHeader::read) {
    st.ctl_key_len = v[0];
    st.last_id = v[1];
    st.group_count = v[2];
    st.group_capacity = v[3];
    st.next_id = v[4];
    st.record_count = v[5];
    return result;
  }
  const std::string shown = without_extension(st.ctl_name);
  if (result == ControlHeader::empty) {
    show_message(host, "04-NOTE: " + shown + " IS EMPTY");
  } else {
    show_message(host, "06-CANNOT READ " + shown + " FROM DRIVE " + st.ctl_name.substr(0, 2));
  }
  // Empty and damaged leave the same defaults in the state, so the returned value is what tells a
  // caller whether the files may be written.
  st.ctl_key_len = st.key_len;
  st.last_id = 0;
  st.group_count = 0;
  st.group_capacity = st.cfg_group_capacity;
  st.next_id = 1;
  st.loaded_group = -1;
  st.record_count = 0;
  return result;
}

void count_screen_fields(Host& host, bool finish_changes) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  // A change of the view's layout that an interruption left half in place
  // is finished before its screen file is read (a failure is refused when
  // the view's files are opened).
  if (finish_changes) {
    const std::string of_screen = commit_file_name(st.scr_name);
    finish_commit(host, of_screen);
    // A master's screen and data file share their commit file.
    if (!st.dat_name.empty() && commit_file_name(st.dat_name) != of_screen)
      finish_commit(host, commit_file_name(st.dat_name));
  }
  const int slot = screen_file_slot(st);
  st.view_total = 0;
  if (const FileError e = files.open_input(slot, name_in_data_dir(st, st.scr_name)); e != FileError::none) {
    files.close(slot);
    // A name that is there but cannot be read (a directory, a device, no
    // right to read it) is not a new name.
    if (e == FileError::device_error)
      show_message(host, "63-" + st.scr_name + " IS DAMAGED");
    else
      show_message(host, "01-" + st.scr_name + " IS A NEW NAME IN THE SPECIFIED DRIVE" + std::string(10, ' '));
    st.field_count = -1;
    return;
  }
  int count = 0;
  int widest = 0;
  ScreenField field;
  while (read_screen_field(files, slot, field) == FieldRead::field) {
    widest = std::max(widest, field.attr[3] + field.attr[4]);
    ++count;
  }
  files.close(slot);
  // Limited before the cast, which would otherwise wrap to a negative width.
  st.view_total = static_cast<std::int16_t>(std::min(widest, 32767));
  // Too many fields give 0 and not a shortened count, so that a screen is not worked with in part.
  st.field_count = static_cast<std::int16_t>(count > st.max_fields ? 0 : count);
}

bool read_screen_fields(Host& host) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  const int slot = screen_file_slot(st);
  if (files.open_input(slot, name_in_data_dir(st, st.scr_name)) != FileError::none) {
    files.close(slot);
    return true;
  }
  // A field_count above the limit is already an error, yet the fields that fit are still read. A
  // count of -1 or 0 reads none.
  bool error = st.field_count > st.max_fields;
  const int fields = std::min<int>(st.field_count, st.max_fields);
  const bool with_texts = st.state_code < 9;
  const char high = static_cast<char>(static_cast<unsigned char>(st.max_input_code));
  ScreenField field;
  for (int f = 1; f <= fields; ++f) {
    if (read_screen_field(files, slot, field) != FieldRead::field) {
      error = true;
      break;
    }
    store_screen_field(st, f, field, with_texts);
    // Works on the stored copy, so the field must be stored first. Statements are left alone: a
    // "-" or "*" in them could fall where a range is looked for and be rewritten.
    if (st.state_code == 0 && !holds_statement(st.field_stmt(f)))
      normalise_wildcard_ranges(st.field_stmt(f), st.field_attr(3, f), high);
  }
  files.close(slot);
  return error;
}

void normalise_wildcard_ranges(std::string& list, int len, char high) {
  // A negative length would become a huge unsigned one below.
  if (list.empty() || len <= 0) return;
  const auto n = static_cast<std::size_t>(len);
  // k is the 0-based start of the value being looked at.
  std::size_t k = 0;
  // With len 3, "A**-B**,C**" has its "-" at 3, so the stars of A become blanks and those of B,
  // from 4, become `high`. k moves to 8, where no separator follows, and "C**" keeps its stars:
  // single values are not changed.
  while (k + n < list.size()) {
    if (list[k + n] != '-') {
      k += n + 1;
      continue;
    }
    std::replace(list.begin() + static_cast<std::ptrdiff_t>(k), list.begin() + static_cast<std::ptrdiff_t>(k + n), '*', ' ');
    const std::size_t hi = k + n + 1;
    // The high bound is cut short: it stays as it is, though the low bound has already been
    // changed.
    if (hi + n > list.size()) return;
    std::replace(list.begin() + static_cast<std::ptrdiff_t>(hi), list.begin() + static_cast<std::ptrdiff_t>(hi + n), '*', high);
    k = hi + n + 1;
  }
}

bool holds_statement(std::string_view list) {
  // The words are looked for anywhere in the text, each with its closing blank. COMPUTE-DATE needs
  // an entry of its own, because "COMPUTE " does not match where a hyphen follows.
  for (std::string_view word : {"ASSIGN ", "TALLY ", "COMPUTE ", "COMPUTE-DATE ", "LOOKUP "})
    if (list.find(word) != std::string_view::npos) return true;
  return false;
}

}  // namespace zel
