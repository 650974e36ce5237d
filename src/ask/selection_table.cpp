// The selection tables of ZELASK: the table name prompt, Save table, Load
// table and Delete table, and the table's entry in FORM.ADM.

#include "ask/selection_table.h"

#include "ask/selection_file.h"
#include "shared/forms/form_registry.h"
#include "shared/screen/help_viewer.h"
#include "shared/state/host.h"
#include "shared/screen/line_editor.h"
#include "shared/forms/name_list.h"
#include "shared/views/screen_file.h"
#include "shared/state/screen_frame.h"

namespace zel {
namespace {

constexpr const char* kTableTopic = "2.03.3";

// The drive of a name typed at a prompt: data_drive, or one key asked for.
// 0 when the user left with `key`; help shown when `key` is kHelp.
char ask_drive(Host& host, int& key, const char* closing) {
  // Returns data_drive's first character without asking when it is set. Otherwise it asks until a
  // letter from A to the last drive, or a key that leaves, is pressed; any other key repeats the
  // prompt without a message.
  CommonState& st = host.state();
  Screen& scr = host.screen();
  key = 0;
  if (!st.data_drive.empty() && st.data_drive[0] != ' ') return st.data_drive[0];
  const char last = st.last_drive.empty() ? 'C' : st.last_drive[0];
  for (;;) {
    scr.locate(st.msg_row, st.win_col + 30);
    scr.print(std::string("ENTER DRIVE (A-") + last + closing);
    const KeyAnswer a = get_key(host);
    if ((a.key_code >= key_code::kF1 && a.key_code <= key_code::kF3) || a.key_code == key_code::kNotePad) {
      // The note pad key counts as F1 here, so it leaves the dialog, while the table name prompt
      // opens the note pad for it.
      key = a.key_code == key_code::kNotePad ? key_code::kF1 : a.key_code;
      return 0;
    }
    if (a.key_code == 8) {  // F4
      // Without help available the key is ignored and the prompt stays.
      if (st.help_available <= 0) continue;
      key = key_code::kHelp;
      return 0;
    }
    // Small letters are folded first: with last drive C, "b" gives 'B' and "d" becomes 'D', which
    // is refused.
    const char d = static_cast<char>(a.ch >= 'a' && a.ch <= 'z' ? a.ch - 'a' + 'A' : a.ch);
    if (d >= 'A' && d <= last) return d;
  }
}

// What the name prompt hands its dialog: the path is empty whenever key is not 0, so callers test
// key first.
struct Prompted {
  int key = 0;       // F1-F3 when the user left, else 0
  std::string path;  // drive, ":", name, ".SEL"
};

// Loops until it has a leaving key or a full path. A refused name, help and the note pad all lead
// back to the top, where the exit line and the name prompt are drawn again.
Prompted table_name_prompt(Host& host, const DialogHooks& hooks) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  for (;;) {
    scr.put(st.msg_row - 1, st.win_col, "PRESS F1 KEY TO EXIT", Colour{0, 7});
    const NameAnswer answer = ask_name(host, "ENTER TABLE NAME =>", bare_name(st.sel_name), "TABLE");
    int key = answer.key;
    const int c = answer.column;
    // The redraw hook may be unset, so it is tested before the call.
    auto help = [&] {
      show_help(host, kTableTopic);
      if (hooks.redraw_screen) hooks.redraw_screen();
    };
    if (key >= key_code::kF1 && key <= key_code::kF3) return {key, {}};
    if (key == key_code::kHelp) {
      if (st.help_available > 0) help();
      continue;
    }
    if (key == key_code::kNotePad) {
      note_pad(host, key_code::kNotePad);
      continue;
    }
    // The current table's name left as it stands returns sel_name whole, with its own drive, so no
    // drive is asked for.
    if (answer.unchanged && !st.sel_name.empty()) return {0, st.sel_name};
    std::string name = input_text(answer.buffer);
    // A dot is refused because the extension is added below.
    if (name.find('.') != std::string::npos) continue;
    // A lone "S" opens the list of tables, so a table called S cannot be reached by typing its
    // name.
    if (name == "S") {
      const NamePick pick = pick_name(host, NameKind::kTable, c);
      if (pick.key_code >= key_code::kF1 && pick.key_code <= key_code::kF3) return {pick.key_code, {}};
      if (pick.key_code == key_code::kHelp) {
        help();
        continue;
      }
      if (pick.no_names || pick.name.empty()) continue;
      name = pick.name;
    }
    // A name is letters and digits only.
    if (name.empty() || name.find_first_of(" _") != std::string::npos) continue;
    // The drive comes last, once the name is accepted. Help at this prompt starts again with the
    // name.
    const char drive = ask_drive(host, key, ") =>");
    if (key == key_code::kHelp) {
      help();
      continue;
    }
    if (drive == 0) return {key, {}};
    // Drive 'B' and name "SALES" give "B:SALES.SEL".
    const std::string path = std::string(1, drive) + ":" + name + ".SEL";
    if (!valid_file_name(path)) continue;
    return {0, path};
  }
}

// The dialog runs while the arguments are evaluated, so the status line is drawn only after it has
// ended, and its key passes through unchanged.
int with_status(const DialogHooks& hooks, int key) {
  if (hooks.draw_status_line) hooks.draw_status_line();
  return key;
}

// Return code 9 holds back message 57 from the registry lookup and 58 after a failed load; the
// messages of a failed save are shown regardless.
bool quiet(const CommonState& st) { return st.return_code == 9; }

// The messages of a table by number: 57 in use (or not written), 58
// incompatible, 75 too many fields, 76 record 1 too long.
void table_message(Host& host, int number, const std::string& path) {
  const std::string name = without_extension(path);
  switch (number) {
    case 57:
      show_message(host, "57-" + name + " IS IN USE");
      break;
    case 58:
      show_message(host, "58-" + name + " IS INCOMPATIBLE WITH DATA FILE");
      break;
    case 75:
      show_message(host, "75-" + name + ": MORE THAN 60 FIELDS TO KEEP");
      break;
    case 76:
      show_message(host, "76-" + name + ": QUERY AND NAMES TOO LONG TO KEEP");
      break;
    default:
      break;
  }
}

// Reads the table file and puts it into the current selection; false (and
// nothing changed) when it is missing, damaged or not for this view.
bool read_table(Host& host, const std::string& path) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  // Opening never creates: a missing table is not made, and a damaged one
  // stays on disk as it is.
  if (files.open_random(kSelSlot, name_in_data_dir(st, path), kSelReclen, false) != FileError::none) return false;
  std::string bytes;
  const long length = files.length(kSelSlot);
  // Only a file of exactly 24 * 170 = 4080 bytes is read at all; a shorter or longer one skips the
  // loop.
  bool ok = length == kSelBytes;
  for (long r = 1; ok && r <= kSelRecords; ++r) {
    ok = files.get(kSelSlot, r) == FileError::none;
    bytes += files.buffer(kSelSlot);
  }
  // Closed before the bytes are judged, so that the shared slot is free on every outcome.
  files.close(kSelSlot);
  SelectionTable table;
  // The order matters: apply_selection is the one step that changes the state, so it runs only
  // after the table has been decoded and matched to the view.
  return ok && decode_selection(bytes, table) && selection_fits_view(st, table) && apply_selection(st, table, path);
}

}  // namespace

// Searches the entries in order, and the first one with the table kind, the access name and the
// table name decides the state. The view name then tells this view's table (2) from another's (3).
RegistryLookup lookup_table(Host& host, const std::string& path, bool silent) {
  CommonState& st = host.state();
  FormRegistry reg;
  if (!read_form_registry(host, reg)) reg = {};
  if (reg.entries == 0) return {1, 1};
  const std::string t = registry_name(path);
  const std::string v = registry_name(st.scr_name);
  std::string access = st.access_name.substr(0, 4);
  // Padded to the four characters of the record's column: "AB" has to be compared as "AB" and two
  // blanks.
  access.resize(4, ' ');
  for (int e = 1; e <= reg.entries; ++e) {
    const std::string& rec = reg.records[static_cast<std::size_t>(e - 1)];
    if (rec.substr(24, 2) != kTableKind || rec.substr(20, 4) != access || rec.substr(12, 8) != t.substr(2)) continue;
    if (rec.substr(2, 8) == v.substr(2)) return {2, e};
    if (!silent) table_message(host, 57, path);
    return {3, e};
  }
  // A new name goes right behind the last entry: with 4 entries it gets position 5.
  return {1, reg.entries + 1};
}

// Reads the registry afresh instead of relying on what the lookup saw, changes it in memory and
// writes it back whole. States 2 and 3 count as success with nothing to do.
bool update_registry(Host& host, const RegistryLookup& lookup, const std::string& path) {
  CommonState& st = host.state();
  if (lookup.state != 1 && lookup.state != 4) return true;
  FormRegistry reg;
  if (!read_form_registry(host, reg)) return false;
  // Gives record r, counted from 1, adding blank records up to it when needed. Growing the vector
  // invalidates references returned earlier, so none may be kept across calls.
  auto at = [&](int r) -> std::string& {
    if (static_cast<int>(reg.records.size()) < r) reg.records.resize(static_cast<std::size_t>(r), std::string(kRegistryReclen, ' '));
    return reg.records[static_cast<std::size_t>(r - 1)];
  };
  if (lookup.state == 1) {
    const int pos = reg.entries + 1;  // the end marker's place, found again
    at(pos) = registry_entry(registry_name(st.scr_name), registry_name(path), st.access_name, kTableKind);
    // The end marker moves one record on: with 4 entries the new one takes record 5 and the marker
    // record 6.
    at(pos + 1) = registry_end_marker();
  } else {
    const int n = reg.entries;
    // The position dates from the lookup, so it is checked against the count just read.
    if (lookup.pos < 1 || lookup.pos > n) return false;
    // The last entry fills the gap and its old place becomes the end marker, so the order of
    // entries is not kept. Removing 2 of 5 copies record 5 to 2 and marks 5 as the end.
    at(lookup.pos) = at(n);
    at(n) = registry_end_marker(at(n));
  }
  return write_form_registry(host, reg);
}

int write_selection_file(Host& host, const std::string& path) {
  CommonState& st = host.state();
  std::string bytes;
  // Encoding comes before any file is touched, so a selection that does not fit leaves the old
  // table as it was.
  switch (encode_selection(st, bytes)) {
    case SelFit::kTooManyFields:
      return 75;
    case SelFit::kHeaderTooLong:
      return 76;
    case SelFit::kFits:
      break;
  }
  FileSlots& files = host.files();
  const std::string target = name_in_data_dir(st, path);
  const std::string fresh = target + "$";
  // A leftover of an interrupted save must not be mixed with the new records.
  delete_file(host.drives(), fresh);
  bool ok = files.open_random(kSelSlot, fresh, kSelReclen) == FileError::none;
  for (long r = 1; ok && r <= kSelRecords; ++r) {
    // Record r starts at byte (r - 1) * 170, so record 2 takes bytes 170 to 339.
    files.buffer(kSelSlot) = bytes.substr(static_cast<std::size_t>((r - 1) * kSelReclen), kSelReclen);
    ok = files.put(kSelSlot, r) == FileError::none;
  }
  files.close(kSelSlot);
  // The old table stays in place until all 24 records are written and the slot is closed.
  if (ok) ok = rename_file(host.drives(), fresh, target) == FileError::none;
  // A failed open, write or rename ends here alike, and the partial file is removed.
  if (!ok) {
    delete_file(host.drives(), fresh);
    return 57;
  }
  return 0;
}

static int save_table_dialog(Host& host, const DialogHooks& hooks) {
  const Prompted p = table_name_prompt(host, hooks);
  if (p.key != 0) return p.key;
  // The lookup precedes the write so that a table registered for another view is not overwritten.
  // In state 2 the file is replaced and the registry stays as it is.
  const RegistryLookup lookup = lookup_table(host, p.path, quiet(host.state()));
  if (lookup.state == 3) return 0;
  // A table that could not be written is not registered either.
  if (const int failed = write_selection_file(host, p.path); failed != 0) {
    table_message(host, failed, p.path);
    return 0;
  }
  update_registry(host, lookup, p.path);
  return 0;
}

static int load_table_dialog(Host& host, const DialogHooks& hooks) {
  const Prompted p = table_name_prompt(host, hooks);
  if (p.key != 0) return p.key;
  // The registry is not consulted for loading; whether the table suits the view is judged from its
  // contents.
  if (!read_table(host, p.path) && !quiet(host.state())) table_message(host, 58, p.path);
  return 0;
}

bool load_table_quietly(Host& host, std::string_view name) {
  const CommonState& st = host.state();
  std::string path(name);
  if (path.size() < 2 || path[1] != ':') {
    // A name without a drive takes the data drive, else the first character of the screen name,
    // else A.
    const char drive = !st.data_drive.empty() && st.data_drive[0] != ' ' ? st.data_drive[0]
                       : st.scr_name.empty()                              ? 'A'
                                                                          : st.scr_name[0];
    path = std::string(1, drive) + ":" + path;
  }
  if (path.size() < 4 || path.compare(path.size() - 4, 4, ".SEL") != 0) path += ".SEL";
  if (!valid_file_name(path)) return false;
  return read_table(host, path);
}

static int delete_table_dialog(Host& host, const DialogHooks& hooks) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  for (;;) {
    const Prompted p = table_name_prompt(host, hooks);
    if (p.key != 0) return p.key;
    RegistryLookup lookup = lookup_table(host, p.path, quiet(st));
    // Only a table registered for this view may be deleted; a new name or another view's table
    // ends the dialog.
    if (lookup.state != 2) return 0;
    scr.set_colour(prompt_colour(st).fg, prompt_colour(st).bg);
    scr.locate(st.msg_row + 1, st.win_col);
    scr.print("DELETION REQUESTED, ARE YOU SURE ?");
    const KeyAnswer a = get_key(host);
    scr.set_colour(7, 0);
    if (a.key_code >= key_code::kF1 && a.key_code <= key_code::kF3) return a.key_code;
    if (a.key_code == 8) {
      if (st.help_available > 0) {
        show_help(host, kTableTopic);
        if (hooks.redraw_screen) hooks.redraw_screen();
      }
      // Help, or its key without help available, starts over from the table name.
      continue;
    }
    // Any key but a capital Y keeps the table.
    if (a.ch != 'Y') return 0;
    delete_file(host.drives(), name_in_data_dir(st, p.path));
    scr.put(st.msg_row + 1, st.win_col, " DELETED ", Colour{0, 7});
    scr.locate(st.msg_row + 1, st.win_col + 9);
    pause(host);
    // State 4 turns the position found by the lookup into a request to remove that entry.
    lookup.state = 4;
    update_registry(host, lookup, p.path);
    return 0;
  }
}

// Each dialog hands the status row back to the menus when it is done.
int save_table(Host& host, const DialogHooks& hooks) { return with_status(hooks, save_table_dialog(host, hooks)); }
int load_table(Host& host, const DialogHooks& hooks) { return with_status(hooks, load_table_dialog(host, hooks)); }
int delete_table(Host& host, const DialogHooks& hooks) { return with_status(hooks, delete_table_dialog(host, hooks)); }

}  // namespace zel
