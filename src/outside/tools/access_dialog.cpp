/*
 * Lets an administrator manage access names across two files: the access file with name, mark and
 * password hash, and "SCREEN.ADM" with the view rights. Both are held in memory as vectors; an
 * option changes a vector, or a copy of it, and writes the whole file back. Both files are then
 * read again before the next prompt, so a change that was cancelled or could not be stored
 * disappears from memory. The helpers that ask for a name or a password report a cancel, and the
 * option then returns without writing.
 */
#include "outside/tools/access_dialog.h"

#include <algorithm>
#include <vector>

#include "outside/access_file.h"
#include "outside/password_hash.h"
#include "outside/password_prompt.h"
#include "outside/tools/adm_file.h"
#include "outside/tools/tool_prompts.h"
#include "shared/state/convert.h"
#include "shared/state/host.h"
#include "shared/screen/line_editor.h"
#include "shared/state/screen_frame.h"
#include "shared/views/view_files.h"

namespace zel {
namespace {

constexpr int kListRow = 4;
constexpr int kMenuCol = 46;
constexpr int kPasswordWidth = 20;

// Tests plain ASCII ranges, so small letters, blanks and accented letters are refused.
bool name_char(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class AccessDialog {
 public:
  explicit AccessDialog(Host& host) : host_(host), st_(host.state()) {}

  void run() {
    if (!load()) return;
    const AccessName* me = find_access(names_, st_.start_access);
    // The mark is tested once, on entry. The pointer goes into names_, which load() refills, so it
    // must not be used after the loop below has started.
    if (me == nullptr || !me->admin) {
      show_message(host_, "243-ONLY AN ADMINISTRATOR MANAGES ACCESS NAMES");
      return;
    }
    for (;;) {
      draw();
      const ToolAnswer a = ask_text(host_, "OPTION =>", 1, "", "7.02", redraw());
      if (a.cancelled() || a.text == "5") return;
      if (a.text == "1") add_name();
      else if (a.text == "2") remove_name();
      else if (a.text == "3") give_view();
      else if (a.text == "4") set_password();
      // Reading again is what undoes half-made changes: set_password, for instance, edits names_
      // before its prompt is answered. Without this a cancelled edit would be written by the next
      // option that stores names.
      if (!load()) return;
    }
  }

 private:
  // The returned callback holds this object's address, so it must not outlive the dialog; ask_text
  // and the other prompts get a new one for each call.
  Redraw redraw() {
    return [this](Host&) { draw(); };
  }

  bool load() {
    bool damaged = false;
    // A damaged access file ends the dialog just as an unreadable one does. Going on would let the
    // next store replace the file with only the names that could be read.
    if (read_access_names(host_, names_, damaged) != FileError::none || damaged) {
      show_cannot_read(host_, access_file_name(st_));
      return false;
    }
    // A missing "SCREEN.ADM" is no error here: read_adm_table returns an empty table for it.
    if (read_adm_table(host_, records_) != FileError::none) {
      show_cannot_read(host_, screen_adm_name(st_));
      return false;
    }
    return true;
  }

  // Every access name: those of the access file, then those that only
  // "SCREEN.ADM" knows, in the order they first appear.
  std::vector<std::string> all_names() const {
    std::vector<std::string> out;
    for (const AccessName& a : names_) out.push_back(a.name);
    // A record's name is brought into the access_field form before it is compared, and the growing
    // list is searched, so a name with several records is added once.
    for (const AdmRecord& r : records_)
      if (std::find(out.begin(), out.end(), access_field(r.access)) == out.end()) out.push_back(access_field(r.access));
    return out;
  }

  // Counts with the same test that remove_name uses to drop records, so the number in the question
  // there is the number of records that go.
  int views_of(const std::string& name) const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                          [&](const AdmRecord& r) { return adm_for_access(r, name); }));
  }

  bool known(const std::string& name) const {
    const std::vector<std::string> all = all_names();
    return std::find(all.begin(), all.end(), access_field(name)) != all.end();
  }

  void draw() {
    Screen& scr = host_.screen();
    draw_frame(host_);
    scr.put(st_.title_row, 1, std::string(static_cast<std::size_t>(st_.scr_width), ' '), Colour{0, 7});
    scr.put(st_.title_row, st_.win_col, " ACCESS NAMES ", Colour{0, 7});
    scr.put(2, 4, "NAME  MARK     PASSWORD  VIEWS", Colour{9, 0});
    int row = kListRow;
    for (const std::string& n : all_names()) {
      // Names that do not fit are left off the screen but stay known to the prompts. With msg_row
      // at 23, rows 4 to 21 show 18 names.
      if (row > st_.msg_row - 2) break;
      const AccessName* a = find_access(names_, n);
      // The entry is null for a name found only in "SCREEN.ADM"; it is shown without a mark and
      // with NO for the password.
      std::string line = n + "  " + (a && a->admin ? "ADMIN    " : "         ") + (a && !a->hash.empty() ? "YES       " : "NO        ") +
                         std::to_string(views_of(n));
      scr.put(row++, 4, line, Colour{7, 0});
    }
    const Colour box = st_.monochrome() ? Colour{15, 0} : Colour{15, 1};
    const char* items[] = {"1. ADD AN ACCESS NAME          ", "2. REMOVE AN ACCESS NAME       ",
                           "3. GIVE A VIEW TO AN ACCESS NAME", "4. SET OR CLEAR A PASSWORD     ",
                           "5. BACK                        "};
    int r = kListRow;
    for (const char* item : items) scr.put(r++, kMenuCol, item, box);
    scr.put(st_.msg_row - 1, st_.win_col + 1, " F3 = BACK   F4 = HELP ", Colour{0, 7});
  }

  // Asks for an access name; `must_exist` refuses an unknown one, otherwise
  // a known one is refused. Empty when cancelled.
  std::string ask_name(const std::string& prompt, bool must_exist, const char* topic) {
    for (;;) {
      const ToolAnswer a = ask_text(host_, prompt, 4, "", topic, redraw());
      if (a.cancelled()) return {};
      const std::string& n = a.text;
      // The empty test is needed because all_of is true for an empty string. An empty name would
      // also look like a cancel to the callers.
      if (n.empty() || !std::all_of(n.begin(), n.end(), name_char)) {
        show_message(host_, "244-AN ACCESS NAME HAS 1 TO 4 CAPITAL LETTERS AND DIGITS");
        continue;
      }
      if (must_exist && !known(n)) {
        show_message(host_, "245-THERE IS NO ACCESS NAME " + n);
        continue;
      }
      if (!must_exist && known(n)) {
        show_message(host_, "246-THE ACCESS NAME " + n + " IS IN USE");
        continue;
      }
      // The name goes back in its access_field form, so callers can compare it directly with the
      // names in names_.
      return access_field(n);
    }
  }

  // A new password typed twice; `cleared` when Enter was typed on an empty
  // input. False when cancelled.
  bool ask_new_password(std::string& out, bool& cleared) {
    Screen& scr = host_.screen();
    for (;;) {
      std::string first, again;
      clear_message_area(host_);
      scr.set_colour(15, 0);
      scr.locate(st_.msg_row, st_.win_col + 1);
      scr.print("PASSWORD (ENTER = NONE) =>");
      // Both typings go into local strings, and out is set only when they agree. After a cancel or
      // a cleared password it keeps what the caller put there.
      int key = read_password(host_, first, kPasswordWidth);
      if (key == key_code::kHelp) {
        tool_help(host_, "7.02.4", redraw());
        continue;
      }
      if (key != key_code::kEnter) return false;
      cleared = first.empty();
      // An empty first input means no password and needs no second typing.
      if (cleared) return true;
      scr.locate(st_.msg_row + 1, st_.win_col + 1);
      scr.set_colour(15, 0);
      scr.print("THE SAME PASSWORD AGAIN  =>");
      key = read_password(host_, again, kPasswordWidth);
      scr.set_colour(7, 0);
      if (key != key_code::kEnter && key != key_code::kHelp) return false;
      if (again != first) {
        first.assign(first.size(), '\0');
        show_message(host_, "247-THE TWO PASSWORDS DIFFER");
        continue;
      }
      out = first;
      // The characters are overwritten with zeros at their full length before the strings go out
      // of scope; clear() alone would only reset the length.
      first.assign(first.size(), '\0');
      again.assign(again.size(), '\0');
      return true;
    }
  }

  bool store_names() {
    if (write_access_names(host_, names_) == FileError::none) return true;
    show_cannot_store(host_, access_file_name(st_));
    return false;
  }

  // The password of an entry; false when cancelled or it cannot be hashed.
  bool take_password(AccessName& entry) {
    // Changes only the entry in memory; storing it is left to the caller, which must not do so
    // after false.
    std::string pw;
    bool cleared = false;
    if (!ask_new_password(pw, cleared)) return false;
    if (cleared) {
      entry.hash.clear();
      return true;
    }
    entry.hash = hash_password(pw);
    pw.assign(pw.size(), '\0');
    // An empty hash is how an entry says it has no password, so a failed hashing must stop here.
    // Stored as it is, it would turn the name into one without a password.
    if (entry.hash.empty()) {
      show_message(host_, "248-THE PASSWORD CANNOT BE HASHED; NOTHING IS CHANGED");
      return false;
    }
    return true;
  }

  void add_name() {
    AccessName entry;
    entry.name = ask_name("NEW ACCESS NAME =>", false, "7.02.1");
    if (entry.name.empty()) return;
    const char admin = ask_yes_no(host_, "ADMINISTRATOR (MAY MANAGE ACCESS NAMES)", 'N', "7.02.1", redraw());
    // Zero is the cancel of ask_yes_no, distinct from the answer N, which goes on with an ordinary
    // name.
    if (admin == 0) return;
    entry.admin = admin == 'Y';
    if (!take_password(entry)) return;
    // The entry joins names_ only after every question is answered, so a cancel at any of them
    // leaves the list as it was.
    names_.push_back(entry);
    store_names();
  }

  void remove_name() {
    const std::string n = ask_name("ACCESS NAME TO REMOVE =>", true, "7.02.2");
    if (n.empty()) return;
    // The name in use passed the administrator test in run(), and no option here takes a mark
    // away. Refusing to remove it therefore keeps at least that administrator in the access file.
    if (n == access_field(st_.start_access)) {
      show_message(host_, "249-THE ACCESS NAME YOU WORK WITH CANNOT BE REMOVED");
      return;
    }
    const int views = views_of(n);
    if (ask_yes_no(host_, "REMOVE " + trimmed(n) + " AND ITS" + int_print(views) + "VIEW RIGHTS", 'N', "7.02.2", redraw()) != 'Y')
      return;
    // The rights go first: should the second write fail, the name keeps
    // its password but has no view left.
    std::vector<AdmRecord> kept;
    for (const AdmRecord& r : records_)
      if (!adm_for_access(r, n)) kept.push_back(r);
    // A name without rights leaves the table unchanged, and "SCREEN.ADM" is then not written at
    // all.
    if (kept.size() != records_.size() && write_adm_table(host_, kept) != FileError::none) {
      show_cannot_store(host_, screen_adm_name(st_));
      return;
    }
    // A name known only from "SCREEN.ADM" has no entry here; nothing is erased and the same list
    // is stored.
    names_.erase(std::remove_if(names_.begin(), names_.end(), [&](const AccessName& a) { return a.name == n; }), names_.end());
    store_names();
  }

  void give_view() {
    const std::string n = ask_name("ACCESS NAME =>", true, "7.02.3");
    if (n.empty()) return;
    // Points into records_, which stays unchanged until run() reads the files again, so it remains
    // valid through the prompts below.
    const AdmRecord* model = nullptr;
    for (;;) {
      const ToolAnswer v = ask_text(host_, "VIEW NAME =>", 8, "", "7.02.3", redraw());
      if (v.cancelled()) return;
      model = nullptr;
      // The first view-right record of any access name whose screen has this name serves as the
      // pattern. A view with no such record cannot be given, since the other fields of the new
      // record would have no source.
      for (const AdmRecord& r : records_) {
        const bool view_right = r.kind == "AL" || r.kind == "UP" || r.kind == "BR";
        if (view_right && adm_view_name(r.screen_view) == v.text) {
          model = &r;
          break;
        }
      }
      if (model) break;
      show_message(host_, "250-NO VIEW " + v.text + " IS REGISTERED");
    }
    std::string right;
    for (;;) {
      const ToolAnswer r = ask_text(host_, "RIGHT (AL = ADD/UPDATE/BROWSE, UP = UPDATE/BROWSE, BR = BROWSE) =>", 2, "BR",
                                    "7.02.3", redraw());
      if (r.cancelled()) return;
      if (r.text == "AL" || r.text == "UP" || r.text == "BR") {
        right = r.text;
        break;
      }
      show_message(host_, "251-THE RIGHT IS AL, UP OR BR");
    }
    // Copying the pattern carries over all its remaining fields; only the access name and the
    // right are replaced.
    AdmRecord record = *model;
    record.access = n;
    record.kind = right;
    std::vector<AdmRecord> changed = records_;
    bool replaced = false;
    // An access name that already has a right on the same screen and data view gets it replaced
    // instead of a second record. There is no break, so every matching record receives the new
    // right: two records AL and BR both become UP when UP is given.
    for (AdmRecord& r : changed) {
      const bool view_right = r.kind == "AL" || r.kind == "UP" || r.kind == "BR";
      if (view_right && adm_for_access(r, n) && adm_view_name(r.screen_view) == adm_view_name(record.screen_view) &&
          adm_view_name(r.data_view) == adm_view_name(record.data_view)) {
        r = record;
        replaced = true;
      }
    }
    if (!replaced) changed.push_back(record);
    if (write_adm_table(host_, changed) != FileError::none) show_cannot_store(host_, screen_adm_name(st_));
  }

  void set_password() {
    const std::string n = ask_name("ACCESS NAME =>", true, "7.02.4");
    if (n.empty()) return;
    auto it = std::find_if(names_.begin(), names_.end(), [&](const AccessName& a) { return a.name == n; });
    if (it == names_.end()) {
      // A name known only from "SCREEN.ADM" first gets an unmarked entry without a password. The
      // iterator is taken anew because push_back may move the vector's elements.
      names_.push_back(AccessName{n, false, ""});
      it = names_.end() - 1;
    }
    if (!take_password(*it)) return;
    store_names();
  }

  Host& host_;
  CommonState& st_;
  std::vector<AccessName> names_;
  std::vector<AdmRecord> records_;
};

}  // namespace

void manage_access_names(Host& host) { AccessDialog(host).run(); }

}  // namespace zel
