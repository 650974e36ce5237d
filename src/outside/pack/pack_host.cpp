// The machine of a command-line job (declared in pack_host.h).

#include "outside/pack/pack_host.h"

#include <fstream>
#include <sstream>

#include "outside/config_reader.h"
#include "shared/views/adm_record.h"
#include "shared/state/common_state.h"
#include "shared/views/screen_file.h"
#include "shared/screen/view_display.h"
#include "shared/views/view_files.h"
#include "shared/views/view_lookup.h"
#include "shared/views/view_recovery.h"

namespace zel {

namespace {

// Sets up a machine without a user and opens views on it for the command-line jobs. MessageKeys
// stands in for the keyboard: it stores what the shared routines display and answers Enter or
// throws, and take_messages() hands the stored texts to whoever builds an error or a note.
// open_view() calls read_view_screen(), which fills the state from the screen file, and then
// recovers and checks the view's other files. The functions after it read that state, so they need
// a view that has been opened.
std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// No one at the keyboard: each wait keeps the message row the cursor is on
// and is answered with Enter. A routine that waits on and on (a loop that
// wants some other key) is stopped after a few answers.
class MessageKeys : public Keyboard {
 public:
  MessageKeys(std::vector<std::string>& out, bool stop) : out_(out), stop_(stop) {}
  Key wait(const Screen& screen) override {
    // The first 64 waits are answered; the next one throws.
    if (++waits_ > kMostWaits) throw KeysExhausted();
    // A long message goes on to the next row with its ", PRESS ANY KEY".
    std::string text = trimmed(screen.row_text(screen.row()));
    // A row that starts with a comma is the tail of a message broken over two rows, so the row
    // above is put in front of it.
    if (text.rfind(",", 0) == 0 && screen.row() > 1) text = trimmed(screen.row_text(screen.row() - 1)) + text;
    // The form with the comma is tried first, so that no comma is left at the end of the message.
    for (const char* tail : {", PRESS ANY KEY TO PROCEED", " PRESS ANY KEY TO PROCEED"})
      if (text.size() >= std::string(tail).size() && text.ends_with(tail)) text.resize(text.size() - std::string(tail).size());
    // Stored before the throw below, so the catcher can still find out what was said.
    if (!text.empty()) out_.push_back(text);
    // A note ("04-NOTE: B:CUST IS EMPTY") tells, it does not refuse.
    if (stop_ && text.find("-NOTE") == std::string::npos) throw KeysExhausted();
    return Key::character(kEnter);
  }
  std::optional<Key> poll(const Screen&, const KeyWanted&) override { return std::nullopt; }
  void show(const Screen&) override {}

 private:
  static constexpr int kMostWaits = 64;
  std::vector<std::string>& out_;
  bool stop_;
  int waits_ = 0;
};

// The last message of the list, or a plain description.
std::string refusal(std::vector<std::string> messages, const std::string& fallback) {
  return messages.empty() ? fallback : messages.back();
}

}  // namespace

// Empty when the view is a master, is not listed, or the table cannot be read, so the caller goes
// on in these cases. A master record settles it at once; an alternate's is remembered while the
// search continues, so a master record further down still wins.
std::string master_of(PackHost& pack, const std::string& view) {
  std::string adm;
  if (pack.files().read_file(pack.state().adm_path + "SCREEN.ADM", adm) != FileError::none) return {};
  std::string master;
  // A last piece shorter than a full record is ignored.
  for (std::size_t at = 0; at + kAdmReclen <= adm.size(); at += kAdmReclen) {
    const std::string_view raw = std::string_view(adm).substr(at, kAdmReclen);
    if (adm_table_end(raw)) break;
    const AdmRecord r = tie_adm_record(raw);
    if (r.kind == "PC" || r.kind == "DB") continue;
    const std::string screen = trimmed(r.screen_view), data = trimmed(r.data_view);
    // Two leading characters are skipped, as in "B:CUST", which is compared as "CUST"; names
    // shorter than three characters hold nothing to compare.
    if (screen.size() < 3 || data.size() < 3 || screen.substr(2) != view) continue;
    if (adm_is_master(r)) return {};
    master = data.substr(2);
  }
  return master;
}

PackHost::PackHost(const std::filesystem::path& home, bool stop_at_message)
    : machine_(Drives(home), std::make_unique<MessageKeys>(messages_, stop_at_message)), host_(machine_) {
  // The configuration and the drives as ZELTOP sets them; the jobs need
  // no menus and no help.
  const std::filesystem::path cfg = home / "zel.cfg";
  std::ifstream in(cfg, std::ios::binary);
  if (!in) throw JobError("cannot read " + cfg.string() + ": this is not a zel home");
  std::stringstream text;
  text << in.rdbuf();
  try {
    const Configuration config = read_configuration(text.str(), "zel.cfg", host_.state());
    for (const DriveSetting& d : config.drives) {
      const std::filesystem::path dir = d.dir;
      // A relative directory is taken from the home, not from the directory the job was started
      // in.
      host_.drives().map(d.letter, dir.is_absolute() ? dir : home / dir);
    }
    host_.files().set_sync_level(config.sync);
    host_.state().state_code = 0;
  } catch (const std::exception& e) {
    // Turns whatever the reader or the drive setup throws into the one error type the jobs report.
    throw JobError(e.what());
  }
}

// The swap empties the store, so a message is handed out once and does not appear again with a
// later step.
std::vector<std::string> PackHost::take_messages() {
  std::vector<std::string> out;
  out.swap(messages_);
  return out;
}

void read_view_screen(PackHost& pack, const std::string& view) {
  CommonState& st = pack.state();
  if (!valid_view_name(view)) throw JobError("\"" + view + "\" is not a view name");
  // An alternate screen has no files of its own to read, write or build:
  // its records are its master's, and the master's jobs take its index.
  if (const std::string master = master_of(pack, view); !master.empty())
    throw JobError(view + " is an alternate screen of " + master + ": its records and indexes are those of " + master +
                   ", which the jobs take (`zel rebuild " + master + "` builds the index of " + view + " too)");
  // The names come first: the screen file is found through them, and the error texts below quote
  // them.
  set_view_names(st, 'B', view);
  st.log_name = st.adm_path + "LOGFILE.LOG";
  st.state_code = 0;
  st.screen_kind = 0;
  st.return_code = 0;
  count_screen_fields(pack.host());
  if (st.field_count <= 0 || read_screen_fields(pack.host()))
    throw JobError(refusal(pack.take_messages(), "the screen file " + st.scr_name + " cannot be read"));
  const ViewLengths lengths = set_master_positions(st);
  // The length is kept in 16 bits, so a value above 32767 must be refused before the cast below.
  if (lengths.record <= 0 || lengths.record > INT16_MAX)
    throw JobError("the screen file " + st.scr_name + " must be corrected: its record length is " +
                   std::to_string(lengths.record));
  st.dat_reclen = static_cast<std::int16_t>(lengths.record);
  st.ind_len = static_cast<float>(lengths.index);
  st.key_len = 0;
  st.key_field = 0;
  // The first field with a non-zero element 3 becomes the key field, and that element gives the
  // key length; the loop stops there.
  for (int f = 1; f <= st.field_count && st.key_field == 0; ++f) {
    if (st.field_attr(3, f) != 0) {
      st.key_len = st.field_attr(3, f);
      st.key_field = static_cast<std::int16_t>(f);
    }
  }
  derive_statement_kinds(st);
  if (st.key_field == 0 || st.key_len > st.ind_len)
    throw JobError("the screen file " + st.scr_name + " must be corrected: it has no key field");
  // Makes sure no group of a view opened earlier is taken as loaded for this one.
  st.loaded_group = 0;
}

// Recovery runs before the control header is read, so the counters checked are those it left. Each
// step relies on the one before, and the first failure throws with the last message shown, or the
// fallback when there was none.
void open_view(PackHost& pack, const std::string& view, std::vector<std::string>& notes) {
  read_view_screen(pack, view);
  CommonState& st = pack.state();
  Host& host = pack.host();
  const auto refuse = [&](const std::string& fallback) { throw JobError(refusal(pack.take_messages(), fallback)); };
  if (!recover_view_files(host)) refuse("the files of " + st.scr_name + " cannot be opened");
  if (read_control_header(host) == ControlHeader::damaged) refuse(st.ctl_name + " is damaged");
  if (!check_view_counters(host)) refuse(st.ctl_name + " is damaged");
  st.group_dirty = 0;
  st.ctl_dirty = 0;
  // The screen's key length must equal the control file's, or entries would be cut at the wrong
  // width. A view with next_id 1 has no entries and is let through.
  if (st.next_id > 1 && (st.group_capacity <= 0 || st.key_len != st.ctl_key_len))
    refuse("the screen file " + st.scr_name + " must be corrected: its key length differs from the control file's");
  if (!check_view_index(host)) refuse("the index of " + st.scr_name + " cannot be read");
  // The note of an empty view says nothing a job needs; a recovery's does.
  for (std::string& m : pack.take_messages())
    if (m.rfind("04-", 0) != 0) notes.push_back(std::move(m));
}

// The numbers come out in ascending order; callers keep arrays parallel to this list.
std::vector<int> stored_fields(const CommonState& st) {
  std::vector<int> out;
  for (int f = 1; f <= st.field_count; ++f)
    if (st.field_attr(3, f) > 0 && st.field_attr(5, f) > 0) out.push_back(f);
  return out;
}

// Strips outer blanks and one closing colon: "  CUST NO : " becomes "CUST NO". A label with
// nothing left is named by its number, such as "FIELD 7", so messages have something to show.
std::string field_name(const CommonState& st, int f) {
  std::string s = st.field_label(f);
  const auto last = s.find_last_not_of(' ');
  s.erase(last == std::string::npos ? 0 : last + 1);
  if (!s.empty() && s.back() == ':') s.pop_back();
  const auto end = s.find_last_not_of(' ');
  s.erase(end == std::string::npos ? 0 : end + 1);
  const auto first = s.find_first_not_of(' ');
  return first == std::string::npos ? "FIELD " + std::to_string(f) : s.substr(first);
}

}  // namespace zel

namespace zel {

// Entries come in chain order, group by group. Reading loads each group into the state in turn, so
// a group loaded before the call is replaced. A view with next_id 1 or less gives an empty list
// without opening its index.
std::vector<ChainEntry> index_entries(PackHost& pack) {
  CommonState& st = pack.state();
  std::vector<ChainEntry> out;
  if (st.next_id <= 1) return out;
  ViewFiles files(pack.host());
  if (files.open_index() != FileError::none || !files.read_group_table())
    throw JobError(refusal(pack.take_messages(), "the index of " + st.scr_name + " cannot be read"));
  // The key's place in the entry counts from 1 and is held to at least 1, so that the subtraction
  // below cannot go negative.
  const int key_at = std::max<int>(st.field_attr(attr::kIndexPos, st.key_field), 1);
  out.reserve(static_cast<std::size_t>(std::max<int>(st.last_id, 0)));
  // Follows the next-group links until 0, and for at most group_count steps, so a looping chain
  // ends too.
  for (int g = 1, steps = 0; g != 0 && steps < st.group_count; ++steps, g = st.group_tab(3, g)) {
    if (!files.read_group(g))
      throw JobError(refusal(pack.take_messages(), "group " + std::to_string(g) + " of the index cannot be read"));
    for (int i = 1; i <= st.loaded_count; ++i)
      out.push_back({st.entry_id(i), st.entry_text(i).substr(static_cast<std::size_t>(key_at - 1),
                                                             static_cast<std::size_t>(st.key_len))});
  }
  return out;
}

}  // namespace zel
