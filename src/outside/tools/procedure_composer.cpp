// The composer of a report procedure (declared in procedure_composer.h).

#include "outside/tools/procedure_composer.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "outside/tools/adm_file.h"
#include "outside/tools/painted_view.h"
#include "outside/tools/tool_prompts.h"
#include "outside/whole_file.h"
#include "shared/state/convert.h"
#include "shared/forms/form_file.h"
#include "shared/forms/form_registry.h"
#include "shared/state/host.h"
#include "shared/forms/procedure_file.h"
#include "shared/views/screen_file.h"
#include "shared/state/screen_frame.h"
#include "shared/forms/selection_header.h"
#include "shared/views/view_files.h"

namespace zel {
namespace {

constexpr const char* kTopic = "7.07";
// Most characters the description prompt takes.
constexpr int kDescriptionWidth = 40;
constexpr int kTableWidth = 10;  // a table item of a procedure line: drive, ":", name, blanks
// Rows 3 to 7 hold the heading and the explanation; the steps are listed from here down, one to a
// row.
constexpr int kStepsRow = 10;

// Adds the surrounding quotes only; the item goes in as it stands, so it must hold no quote of its
// own.
std::string quoted(const std::string& item) { return "\"" + item + "\""; }

// One step as it is composed, and as its line of the procedure file holds it.
struct Step {
  AdmRecord view;     // the access name's record of the step's view
  std::string table;  // "B:MONTHEND", or empty
  // Output letter, then a blank and the copies when there is more than one, then ";F" for the
  // table's form: "P 3;F" is three printed copies through the form, "D" a plain list on the
  // screen.
  std::string options;
};

// For the composer's screen only; procedure_text writes the line for the file. "B:SALES" with
// "B:MONTHEND" and "P 2" shows as "VIEW B:SALES USING TABLE=B:MONTHEND  OPTIONS P 2".
std::string step_line_text(const Step& s) {
  std::string text = "VIEW " + name_to_blank(s.view.screen_view);
  if (!s.table.empty()) text += " USING TABLE=" + s.table;
  return text + "  OPTIONS " + s.options;
}

// Holds one procedure in memory while it is composed. The ask_ methods fill the members, draw
// shows them at any moment, and nothing is stored before the last question is answered with Y. An
// object serves one run.
class Composer {
 public:
  explicit Composer(Host& host) : host_(host), st_(host.state()) {}

  void run() {
    // Set before the first prompt, because the prompts call it to restore this screen after help
    // or the note pad.
    redraw_ = [this](Host&) { draw(); };
    draw();
    if (!ask_name() || !ask_description()) return;
    // Ends at the limit or when ask_step returns nothing. Steps already finished are kept then: F3
    // in the middle of the third step leads to the write question with two steps.
    while (steps_.size() < static_cast<std::size_t>(kMaxProcedureLines)) {
      draw();
      const std::optional<Step> s = ask_step();
      if (!s) break;
      steps_.push_back(*s);
    }
    if (steps_.empty()) return;
    draw();
    const char yes = ask_yes_no(host_,
                                "WRITE PROCEDURE " + name_ + " WITH" + int_print(static_cast<long>(steps_.size())) +
                                    (steps_.size() == 1 ? "STEP" : "STEPS"),
                                'Y', kTopic, redraw_);
    // Covers both N and 0, the answer for F1 to F3.
    if (yes != 'Y') return;
    // On failure write has already shown its own message.
    if (write()) show_message(host_, name_ + " IS WRITTEN; TOP MENU 4 RUNS IT");
  }

 private:
  // Builds the whole screen from the members, so it has to run again after steps_ or tables_
  // changes.
  void draw() {
    Screen& scr = host_.screen();
    draw_frame(host_);
    scr.put(st_.title_row, 1, std::string(static_cast<std::size_t>(st_.scr_width), ' '), Colour{0, 7});
    scr.put(st_.title_row, st_.win_col, " COMPOSE A REPORT PROCEDURE ", Colour{0, 7});
    scr.put(3, 22, " COMPOSE A REPORT PROCEDURE " + name_ + " ", Colour{9, 0});
    scr.put(5, 4, "A REPORT PROCEDURE PRINTS ITS STEPS' REPORTS ONE AFTER THE OTHER WITHOUT", Colour{7, 0});
    scr.put(6, 4, "A QUESTION: EACH STEP A VIEW OF " + st_.start_access + ", ITS SELECTION TABLE (OR NONE), WHERE",
            Colour{7, 0});
    scr.put(7, 4, "THE REPORT GOES AND THE COPIES. AT MOST" + int_print(kMaxProcedureLines) + "STEPS.", Colour{7, 0});
    // After the loop row is the first free row, and the table list leaves one row blank: two steps
    // stand on rows 10 and 11, the tables on 13.
    int row = kStepsRow;
    for (std::size_t i = 0; i < steps_.size(); ++i)
      scr.put(row++, 4, int_text(static_cast<long>(i) + 1) + ". " + step_line_text(steps_[i]), Colour{15, 0});
    if (!tables_.empty()) scr.put(row + 1, 4, tables_, Colour{7, 0});
    scr.put(st_.msg_row - 1, st_.win_col + 1, " F3 = LEAVE   F4 = HELP ", Colour{0, 7});
  }

  // The data drive when one is set, otherwise the drive of the first step's view: "C:SALES" as the
  // first step gives C. The B stands only while there is no step.
  char drive() const {
    if (!st_.data_drive.empty() && st_.data_drive[0] != ' ') return st_.data_drive[0];
    return steps_.empty() ? 'B' : steps_.front().view.screen_view[0];
  }

  // Shows the message itself on failure, so callers just stop. Iterators into records_ must not be
  // kept across a call.
  bool read_records() {
    if (read_adm_table(host_, records_) == FileError::none) return true;
    show_cannot_read(host_, screen_adm_name(st_));
    return false;
  }

  // The procedure's "PC" record of the access name, when it exists.
  std::vector<AdmRecord>::iterator own_procedure(const std::string& name) {
    // A procedure of the same name under another access name does not match. The iterator holds
    // only until records_ is changed.
    return std::find_if(records_.begin(), records_.end(), [&](const AdmRecord& r) {
      return r.kind == "PC" && adm_for_access(r, st_.start_access) && adm_view_name(r.screen_view) == name;
    });
  }

  bool ask_name() {
    for (;;) {
      const ToolAnswer a = ask_text(host_, "PROCEDURE NAME =>", 8, "", kTopic, redraw_);
      // The records are read for every answer, before the name is checked; when they cannot be
      // read the composer is left as on a cancel.
      if (a.cancelled() || !read_records()) return false;
      if (const auto problem = view_name_problem(a.text)) {
        show_message(host_, *problem);
        continue;
      }
      // Only a procedure of this access name may be composed anew; other uses of the name are
      // refused below.
      if (own_procedure(a.text) != records_.end()) {
        const char again = ask_yes_no(host_, "PROCEDURE " + a.text + " EXISTS: COMPOSE IT ANEW", 'N', kTopic, redraw_);
        // F1 to F3 leave the composer, while N goes back to the name prompt.
        if (again == 0) return false;
        if (again == 'N') continue;
        const std::string& kept = own_procedure(a.text)->description;
        // Trailing blanks are cut so that the old description can be offered for editing; one of
        // blanks only becomes empty, and the prompt then offers the name.
        const std::size_t last = kept.find_last_not_of(' ');
        description_ = last == std::string::npos ? std::string() : kept.substr(0, last + 1);
      } else if (adm_names_view(records_, a.text) ||
                 file_exists(host_.drives(), name_in_data_dir(st_, std::string(1, drive()) + ":" + a.text + ".PRC"))) {
        // A NAME.PRC in the data directory blocks the name even when no record mentions it.
        show_message(host_, "311-THE NAME " + a.text + " IS IN USE");
        continue;
      }
      name_ = a.text;
      return true;
    }
  }

  bool ask_description() {
    const ToolAnswer d = ask_text(host_, "DESCRIPTION =>", kDescriptionWidth,
                                  description_.empty() ? name_ : description_, kTopic, redraw_);
    if (d.cancelled()) return false;
    // An emptied answer falls back to the name, so the record gets a description in either case.
    description_ = d.text.empty() ? name_ : d.text;
    return true;
  }

  // The step's view: a master view of the access name (any right).
  std::optional<AdmRecord> ask_view(int n) {
    for (;;) {
      const ToolAnswer a =
          ask_text(host_, "STEP" + int_print(n) + "VIEW (ENTER ALONE: NO MORE STEPS) =>", 8, "", kTopic, redraw_);
      if (a.cancelled()) return std::nullopt;
      if (a.text.empty()) {
        // From the second step on, Enter alone ends the list; the caller gets the same empty
        // result as for a cancel.
        if (n > 1) return std::nullopt;
        show_message(host_, "312-A PROCEDURE NEEDS A STEP: TYPE THE NAME OF A VIEW");
        continue;
      }
      // Procedures share this table with the views and are passed over by their "PC" kind. When
      // several records of the access name name the view, the first is taken.
      const auto found = std::find_if(records_.begin(), records_.end(), [&](const AdmRecord& r) {
        return r.kind != "PC" && adm_for_access(r, st_.start_access) && adm_view_name(r.screen_view) == a.text;
      });
      if (found == records_.end()) {
        show_message(host_,
                     "313-THERE IS NO VIEW " + a.text + " OF THE ACCESS NAME " + name_to_blank(st_.start_access));
        continue;
      }
      if (!adm_is_master(*found)) {
        show_message(host_, "314-" + a.text + " IS AN ALTERNATE SCREEN OF " + adm_view_name(found->data_view) +
                                ": A REPORT STEP SHOWS A MASTER VIEW");
        continue;
      }
      // A copy, so that setting the drives leaves records_ as it was read. The drive in this copy
      // is later used for the table and the form too.
      AdmRecord r = *found;
      if (!st_.data_drive.empty() && st_.data_drive[0] != ' ') set_adm_drives(st_, r);
      return r;
    }
  }

  // The names of the view's tables in FORM.ADM for the access name.
  std::vector<std::string> view_tables(const AdmRecord& view) {
    FormRegistry reg;
    std::vector<std::string> out;
    // An unreadable registry counts as no tables: the prompt then shows NONE and accepts only
    // Enter alone or a cancel.
    if (!read_form_registry(host_, reg)) return out;
    const std::string view10 = registry_name(name_to_blank(view.screen_view) + ".SCR");
    // Entries count from 1, the vector from 0.
    for (int e = 1; e <= reg.entries; ++e) {
      const std::string& rec = reg.records[static_cast<std::size_t>(e - 1)];
      if (registry_matches(rec, kTableKind, view10, st_.start_access)) out.push_back(registry_short_name(rec));
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  // The table (empty for none) and the form it names.
  std::optional<std::string> ask_table(const AdmRecord& view, std::string& form) {
    // An empty optional means cancelled, an empty string means no table. The form is assigned only
    // when a table is accepted and otherwise stays as the caller passed it.
    const std::vector<std::string> tables = view_tables(view);
    tables_ = "TABLES OF " + adm_view_name(view.screen_view) + ":";
    for (const std::string& t : tables) tables_ += " " + t;
    if (tables.empty()) tables_ += " NONE";
    // Brings the list just built onto the screen before the question.
    draw();
    for (;;) {
      const ToolAnswer a = ask_text(host_, "TABLE (ENTER ALONE: NONE) =>", 8, "", kTopic, redraw_);
      if (a.cancelled()) return std::nullopt;
      if (a.text.empty()) return std::string();
      if (std::find(tables.begin(), tables.end(), a.text) == tables.end()) {
        show_message(host_, "315-THERE IS NO TABLE " + a.text + " OF THE VIEW " + adm_view_name(view.screen_view));
        continue;
      }
      // The table takes the drive letter of its view: MONTHEND for "B:SALES" becomes "B:MONTHEND".
      const std::string table = std::string(1, view.screen_view[0]) + ":" + a.text;
      const SelectionHeader h = read_selection_header(host_, table + ".SEL");
      // Being registered is not enough: the file's own header must be sound and name this view's
      // screen.
      if (!h.sound || !same_stored_name(h.screen, name_to_blank(view.screen_view) + ".SCR")) {
        show_message(host_, "316-TABLE " + table + " IS DAMAGED OR SAVED FOR ANOTHER VIEW: SAVE IT AGAIN");
        continue;
      }
      form = h.form;
      // The first character is the drive letter and is replaced by the view's; an empty name has
      // none to replace.
      if (!form.empty()) form[0] = view.screen_view[0];
      return table;
    }
  }

  // Asks view, table, output, form and copies in that order. The Step is filled only after the
  // last answer, so a cancel at any prompt leaves no half-made step.
  std::optional<Step> ask_step() {
    const int n = static_cast<int>(steps_.size()) + 1;
    tables_.clear();
    const std::optional<AdmRecord> view = ask_view(n);
    if (!view) return std::nullopt;
    std::string form;
    const std::optional<std::string> table = ask_table(*view, form);
    if (!table) return std::nullopt;
    std::string letter;
    for (;;) {
      const ToolAnswer a = ask_text(host_, "OUTPUT: P PRINTER, W WIDE PRINTER, D SCREEN =>", 1, "P", kTopic, redraw_);
      if (a.cancelled()) return std::nullopt;
      if (a.text == "P" || a.text == "W" || a.text == "D") {
        letter = a.text;
        break;
      }
      show_message(host_, "318-THE OUTPUT IS P, W OR D");
    }
    // A form is offered when the step has a table whose form can be read
    // (without a table a step lists the current selection).
    bool through_form = false;
    // The tests run from left to right, so a form file is read only when there is a table and its
    // form has a valid name. A form without items is not offered.
    if (!table->empty() && valid_file_name(form) && read_form_file(host_, form).items > 0) {
      const char yes = ask_yes_no(host_, "THROUGH THE TABLE'S FORM " + form, 'N', kTopic, redraw_);
      if (yes == 0) return std::nullopt;
      through_form = yes == 'Y';
    }
    int copies = 1;
    // A report on the screen skips this question and keeps one copy.
    while (letter != "D") {
      const ToolAnswer a = ask_text(host_, "COPIES =>", 2, "1", kTopic, redraw_);
      if (a.cancelled()) return std::nullopt;
      // The digit test comes first because std::stoi throws on text without a number. The
      // two-character input area sets the upper limit of 99; "07" gives 7 and "0" is refused.
      if (!a.text.empty() && a.text.find_first_not_of("0123456789") == std::string::npos && std::stoi(a.text) >= 1) {
        copies = std::stoi(a.text);
        break;
      }
      show_message(host_, "317-COPIES ARE A NUMBER FROM 1 TO 99");
    }
    Step s;
    s.view = *view;
    s.table = *table;
    // ZELORDER reads the copies from the second character after the letter.
    s.options = letter + (copies > 1 ? " " + std::to_string(copies) : "") + (through_form ? ";F" : "");
    // Otherwise the next draw would still list this step's tables.
    tables_.clear();
    return s;
  }

  // Each step is one line of four quoted items ended by CR LF, such as "B:SALES","B:MONTHEND","P
  // 2","B". A step without a table still has its second item, ten blanks wide.
  std::string procedure_text() const {
    std::string text;
    for (const Step& s : steps_)
      text += quoted(name_to_blank(s.view.screen_view)) + "," + quoted(to_width(s.table, kTableWidth)) + "," +
              quoted(s.options) + "," + quoted("B") + "\r\n";
    return text;
  }

  // The procedure file, then its record and the report views it needs.
  bool write() {
    const std::string file = std::string(1, drive()) + ":" + name_ + ".PRC";
    // Written first, so that a failure here leaves the administration table untouched.
    if (write_whole_file(host_, name_in_data_dir(st_, file), procedure_text()) != FileError::none) {
      show_cannot_store(host_, file);
      return false;
    }
    // Read again so that the changes go onto the table as it stands now, after all the prompts.
    if (!read_records()) return false;
    // The old record goes before the new one is added, which keeps a recomposed procedure from
    // being listed twice.
    if (auto old = own_procedure(name_); old != records_.end()) records_.erase(old);
    const std::string self = std::string(1, drive()) + ":" + name_;
    records_.push_back({self, self, st_.start_access, "PC", "", int16_bytes(0), description_});
    for (const Step& s : steps_) {
      // Looks at records added in earlier turns too, so two steps on one view add a single "DB"
      // record.
      const bool known = std::any_of(records_.begin(), records_.end(), [&](const AdmRecord& r) {
        return r.kind == "DB" && adm_for_access(r, st_.start_access) &&
               same_stored_name(r.screen_view, s.view.screen_view);
      });
      if (known) continue;
      AdmRecord db = s.view;
      db.kind = "DB";
      db.description = "REPORT VIEW: " + s.view.description;
      records_.push_back(db);
    }
    // The table is stored once, after all its changes.
    if (write_adm_table(host_, records_) != FileError::none) {
      show_cannot_store(host_, screen_adm_name(st_));
      return false;
    }
    return true;
  }

  Host& host_;
  CommonState& st_;
  Redraw redraw_;
  // Working copy of the administration table, reloaded by read_records.
  std::vector<AdmRecord> records_;
  std::string name_;
  std::string description_;
  std::vector<Step> steps_;
  std::string tables_;  // the tables of the step's view, shown while it is asked
};

}  // namespace

// The temporary lives until run returns, which keeps the pointer captured in redraw_ valid.
void compose_procedure(Host& host) { Composer(host).run(); }

}  // namespace zel
