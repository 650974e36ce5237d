/*
 * Runs two dialogs that both start from the stored layout of a master view and both loop through
 * the painter. In the layout change, each painting is turned into fields, matched to the painting
 * before it, given its settings and then written, either as a screen file alone or as a rewrite of
 * all records after a confirmation. In the alternate dialog the painted labels pick fields of the
 * master, the result is bound as it would be when opened, and only then are its files written. A
 * refusal or a failed write leads back to the painting with the canvas kept, so the user corrects
 * and does not start over. The helpers pass a LayoutChange along, whose `source` must name fields
 * of the stored view however often the user repaints.
 */
#include "outside/tools/layout_dialog.h"

#include <algorithm>

#include "hub/alternate_binding.h"
#include "outside/tools/adm_file.h"
#include "outside/tools/field_settings.h"
#include "outside/tools/layout_change.h"
#include "outside/tools/painted_view.h"
#include "outside/tools/tool_prompts.h"
#include "outside/tools/view_painter.h"
#include "outside/tools/view_writer.h"
#include "outside/whole_file.h"
#include "shared/eval/compute_compiler.h"
#include "shared/state/convert.h"
#include "shared/screen/field_examination.h"
#include "shared/state/host.h"
#include "shared/state/screen_frame.h"
#include "shared/views/view_files.h"

namespace zel {
namespace {

constexpr int kDescriptionWidth = 40;

void draw_intro(Host& host, const std::string& title, std::initializer_list<const char*> lines) {
  const CommonState& st = host.state();
  Screen& scr = host.screen();
  draw_frame(host);
  // The whole title row is coloured first, so that the title written next stands in an unbroken
  // band.
  scr.put(st.title_row, 1, std::string(static_cast<std::size_t>(st.scr_width), ' '), Colour{0, 7});
  scr.put(st.title_row, st.win_col, title, Colour{0, 7});
  scr.put(5, 20, title, Colour{9, 0});
  int row = 8;
  for (const char* l : lines) scr.put(row++, 6, l, Colour{7, 0});
  scr.put(st.msg_row - 1, st.win_col + 1, " F3 = LEAVE   F4 = HELP ", Colour{0, 7});
}

// Takes the host alone, so that it can be handed to the prompts as their Redraw.
void draw_change_intro(Host& host) {
  draw_intro(host, " CHANGE A VIEW'S LAYOUT ",
             {"THE VIEW'S SCREEN IS SHOWN AS IT STANDS: MOVE ITS LABELS AND FIELDS,",
              "CHANGE LABELS, LENGTHS, MASKS AND STATEMENTS, ADD OR REMOVE FIELDS.",
              "EVERY RECORD KEEPS ITS VALUES: A FIELD KEEPS ITS PLACE OR ITS LABEL.",
              "A CHANGE OF THE RECORD IS SHOWN, AND CONFIRMED, BEFORE IT IS WRITTEN."});
}

void draw_alternate_intro(Host& host) {
  draw_intro(host, " DEFINE AN ALTERNATE SCREEN ",
             {"AN ALTERNATE SCREEN SHOWS THE RECORDS OF A VIEW (ITS MASTER) IN A",
              "LAYOUT OF ITS OWN: THE MASTER'S FIELDS, CHOSEN BY THEIR LABELS, PLACED",
              "ANEW. ITS FIRST FIELD MUST BE AN INDEXED FIELD OF THE MASTER, AND EVERY",
              "INDEXED FIELD OF THE MASTER MUST BE ON IT."});
}

// Only blanks are taken off, no other white space; a text of nothing but blanks gives an empty
// string.
std::string trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

// A label as it is compared with the master's: without blanks around it
// and without the colon it may end with.
std::string label_word(std::string_view label) {
  std::string s = trimmed(label);
  // Trimmed a second time because blanks may stand before the colon: "CITY : " becomes "CITY :",
  // then "CITY". Only one colon goes, so "A::" gives "A:".
  if (!s.empty() && s.back() == ':') s = trimmed(s.substr(0, s.size() - 1));
  return s;
}

// Asks for a master view of the current access name with the right AL and
// reads its layout; false when the user leaves.
bool choose_master(Host& host, LayoutChange& c, std::string_view prompt, std::string_view topic, const Redraw& redraw) {
  // A bad name, an unreadable administration file, a missing right or an unreadable screen file
  // each show their message and ask again from the name on; only leaving one of the two questions
  // ends the loop with false.
  CommonState& st = host.state();
  for (;;) {
    const ToolAnswer a = ask_text(host, prompt, 8, "", topic, redraw);
    if (a.cancelled()) return false;
    if (const auto problem = view_name_problem(a.text)) {
      show_message(host, *problem);
      continue;
    }
    const char drive = ask_view_drive(host, topic, redraw);
    if (drive == 0) return false;
    const std::string view = std::string(1, drive) + ":" + a.text;
    std::vector<AdmRecord> adm;
    if (read_adm_table(host, adm) != FileError::none) {
      show_cannot_read(host, screen_adm_name(st));
      continue;
    }
    if (!adm_master_with_all_rights(adm, st.start_access, view)) {
      show_message(host, "266-" + view + " IS NO VIEW OF " + st.start_access + " WITH ALL RIGHTS (AL)");
      continue;
    }
    // Drive and name are set before the call because read_old_layout finds the screen file by
    // them.
    c.drive = drive;
    c.name = a.text;
    if (!read_old_layout(host, c)) {
      show_message(host, "260-THE SCREEN FILE OF " + view + " CANNOT BE READ");
      continue;
    }
    return true;
  }
}

// The fresh fields matched to the fields of the painting before (whose
// sources are `before_source`), settings kept; the result's sources name
// the view's old fields.
void match_again(LayoutChange& c, const std::vector<PaintedField>& before, const std::vector<int>& before_source) {
  // The step treats the painting before as the old layout, so settings typed since the view was
  // read are carried on too, not just the stored ones.
  LayoutChange step;
  step.old_fields = before;
  step.fresh = c.fresh;
  step.source = match_fields(before, c.fresh);
  carry_settings(step);
  c.fresh = step.fresh;
  // Two matches are joined into one. With stored fields 0, 1, 2 and the first removed in an
  // earlier painting, `before_source` is {1, 2}; if the two left now change places, the step gives
  // {1, 0} and the result is {2, 1}. A field removed in one painting and painted back in a later
  // one is no longer in `before`, so it counts as new and starts blank.
  c.source.assign(c.fresh.size(), -1);
  for (std::size_t i = 0; i < c.fresh.size(); ++i)
    if (step.source[i] >= 0) c.source[i] = before_source[static_cast<std::size_t>(step.source[i])];
}

// The page that says what the rewrite does, field by field.
void draw_summary(Host& host, const LayoutChange& c, const RewriteCount& count) {
  const CommonState& st = host.state();
  Screen& scr = host.screen();
  draw_frame(host);
  scr.put(st.title_row, 1, std::string(static_cast<std::size_t>(st.scr_width), ' '), Colour{0, 7});
  scr.put(st.title_row, st.win_col, " CHANGE VIEW " + c.name + " ", Colour{0, 7});
  std::vector<std::string> lines;
  // Marks the old fields that some fresh field carries on; the stored ones left unmarked are
  // listed as removed further down.
  std::vector<bool> kept(c.old_fields.size(), false);
  for (std::size_t i = 0; i < c.fresh.size(); ++i) {
    const PaintedField& f = c.fresh[i];
    // A field without a length is a label and holds no value in the record.
    if (f.length <= 0) continue;
    std::string line = trimmed(f.label).substr(0, 24);
    // The label was cut to 24 characters, so padding to 26 leaves at least two blanks before the
    // text that follows.
    line.resize(26, ' ');
    if (c.source[i] < 0) {
      line += "NEW, BLANK IN EVERY RECORD (" + std::to_string(f.length) + ")";
    } else {
      const PaintedField& o = c.old_fields[static_cast<std::size_t>(c.source[i])];
      kept[static_cast<std::size_t>(c.source[i])] = true;
      line += "FROM " + trimmed(o.label).substr(0, 20) + ", LENGTH " + std::to_string(o.length);
      if (o.length != f.length) line += " -> " + std::to_string(f.length);
    }
    lines.push_back(line);
  }
  for (std::size_t j = 0; j < c.old_fields.size(); ++j)
    if (c.old_fields[j].length > 0 && !kept[j])
      lines.push_back(trimmed(c.old_fields[j].label).substr(0, 24) + "  REMOVED: ITS VALUES ARE DROPPED");
  scr.put(3, 4, "THE RECORDS OF " + std::string(1, c.drive) + ":" + c.name + " IN THE NEW LAYOUT:", Colour{15, 0});
  const int most = st.msg_row - 8;
  int row = 5;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (row - 5 == most - 1 && static_cast<int>(lines.size()) > most) {
      scr.put(row++, 4, "... AND" + int_print(static_cast<long>(lines.size() - i)) + "MORE", Colour{7, 0});
      break;
    }
    scr.put(row++, 4, lines[i], Colour{7, 0});
  }
  if (count.cut > 0)
    scr.put(st.msg_row - 2, 4, int_print(count.cut).substr(1) + "VALUES ARE CUT SHORT BY A SHORTER FIELD", Colour{15, 0});
}

// Takes the painting into fields with their settings; false to paint again.
bool set_up_painting(Host& host, LayoutChange& c, const std::string& name) {
  // A problem numbered 221 does not stop the painting here; it goes on to the settings. Any other
  // sends the user back to the canvas.
  if (const auto problem = layout_problem(host.state(), c.fresh); problem && problem->substr(0, 3) != "221") {
    show_message(host, *problem);
    return false;
  }
  return set_up_fields(host, c.fresh, name) == SettingsEnd::done;
}

}  // namespace

void change_view_layout(Host& host) {
  CommonState& st = host.state();
  draw_change_intro(host);
  LayoutChange c;
  for (;;) {
    if (!choose_master(host, c, "VIEW TO CHANGE =>", "7.05", draw_change_intro)) return;
    // Asked before the painter opens, so that nobody paints a layout for files that could not take
    // it.
    if (const auto problem = damaged_files_problem(host, c.drive, c.name)) {
      draw_change_intro(host);
      show_message(host, *problem);
      continue;
    }
    break;
  }
  const std::string title = " CHANGE VIEW " + c.name + " ";
  Canvas canvas = canvas_of_fields(st, c.old_fields);
  // At the start the painting before is the stored layout itself, so each field is its own source.
  std::vector<PaintedField> before = c.old_fields;
  std::vector<int> before_source(before.size());
  for (std::size_t j = 0; j < before.size(); ++j) before_source[j] = static_cast<int>(j);
  for (;;) {
    if (paint_view(host, canvas, c.name, title) == PaintEnd::leave) return;
    c.fresh = fields_of_canvas(canvas);
    // This must run while `before` and `before_source` still describe the previous painting; both
    // are moved on only afterwards, and together, since they are parallel lists.
    match_again(c, before, before_source);
    before = c.fresh;
    before_source = c.source;
    const bool painted = set_up_painting(host, c, c.name);
    // Taken again after the settings, even when they were left unfinished, so that the next match
    // carries on what was entered. The canvas is drawn from the same fields before the result is
    // tested.
    before = c.fresh;
    canvas = canvas_of_fields(st, c.fresh);
    if (!painted) continue;
    const Redraw redraw_canvas = [&](Host& h) { draw_canvas(h, canvas, title); };
    // When the record and index keep their shape the screen file alone is written, and the answer
    // offered is Y. A rewrite of the data file offers N instead.
    if (!record_layout_changes(c)) {
      redraw_canvas(host);
      const char yes = ask_yes_no(host, "WRITE THE NEW SCREEN OF " + c.name + " (THE RECORDS STAY AS THEY ARE)", 'Y', "7.05.1",
                                  redraw_canvas);
      // Opening for data entry does not return, so the loop goes on only after a no or a failed
      // write.
      if (yes == 'Y' && rewrite_screen_file(host, c)) open_for_data_entry(host, c.drive, c.name);
      continue;
    }
    RewriteCount count;
    if (!count_rewrite(host, c, count)) {
      show_cannot_read(host, std::string(1, c.drive) + ":" + c.name + ".DAT");
      continue;
    }
    const Redraw redraw_summary = [&](Host& h) { draw_summary(h, c, count); };
    redraw_summary(host);
    const char yes = ask_yes_no(host, "REWRITE" + int_print(count.records) + "RECORDS INTO THE NEW LAYOUT", 'N', "7.05.1",
                                redraw_summary);
    if (yes != 'Y') continue;  // back to the painting
    clear_message_area(host);
    host.screen().put(st.msg_row, st.win_col, "REWRITING" + int_print(count.records) + "RECORDS ...", Colour{15, 0});
    // A failed rewrite leaves the view's files as they were, and the painting is still in `canvas`
    // for another try.
    if (rewrite_view_layout(host, c)) open_for_data_entry(host, c.drive, c.name);
  }
}

void define_alternate_screen(Host& host) {
  CommonState& st = host.state();
  draw_alternate_intro(host);
  LayoutChange master;
  if (!choose_master(host, master, "MASTER VIEW =>", "7.06", draw_alternate_intro)) return;
  const std::string master_view = std::string(1, master.drive) + ":" + master.name;
  std::string name;
  for (;;) {
    const ToolAnswer a = ask_text(host, "ALTERNATE SCREEN NAME =>", 8, "", "7.06", draw_alternate_intro);
    if (a.cancelled()) return;
    if (const auto problem = view_name_problem(a.text)) {
      show_message(host, *problem);
      continue;
    }
    // Looked up on the master's drive, because the alternate's files are stored there beside the
    // master's.
    if (view_name_in_use(host, master.drive, a.text)) {
      show_message(host, "206-THE NAME " + a.text + " IS IN USE");
      continue;
    }
    name = a.text;
    break;
  }
  const ToolAnswer d = ask_text(host, "DESCRIPTION =>", kDescriptionWidth, name + " OF " + master.name, "7.06",
                                draw_alternate_intro);
  if (d.cancelled()) return;
  const std::string description = d.text.empty() ? name : d.text;

  const std::string title = " ALTERNATE " + name + " OF " + master.name + " ";
  // The canvas starts with every field of the master in place; the user removes and moves what the
  // alternate should show otherwise.
  Canvas canvas = canvas_of_fields(st, master.old_fields);
  for (;;) {
    if (paint_view(host, canvas, name, title) == PaintEnd::leave) return;
    std::vector<PaintedField> fields = fields_of_canvas(canvas);
    // Each input area takes the master's field of its label: its label as
    // the master has it, ending where the painted one ended, and its length.
    std::optional<std::string> problem;
    // Marks the master fields already taken, so that a second input area with the same label is
    // refused.
    std::vector<bool> used(master.old_fields.size(), false);
    for (std::size_t i = 0; i < fields.size() && !problem; ++i) {
      PaintedField& f = fields[i];
      if (f.length <= 0) continue;
      const std::string word = label_word(f.label);
      // Finds the first stored field of the master whose label word is the same; its pure labels
      // are passed over. `m` equals the size when there is none.
      std::size_t m = 0;
      while (m < master.old_fields.size() &&
             (master.old_fields[m].length <= 0 || label_word(master.old_fields[m].label) != word))
        ++m;
      // The empty word needs its own test, since it would otherwise match a master field that has
      // no label either.
      if (word.empty() || m == master.old_fields.size()) {
        problem = "270-FIELD" + int_print(static_cast<long>(i) + 1) + "(" + (word.empty() ? "NO LABEL" : word.substr(0, 16)) +
                  ") IS NO FIELD OF " + master_view + ": TYPE ITS LABEL BEFORE ____";
        break;
      }
      if (used[m]) {
        problem = "271-" + word + " STANDS TWICE ON THE SCREEN";
        break;
      }
      used[m] = true;
      const PaintedField& mf = master.old_fields[m];
      // The end of the painted label is kept, so the input area stays where it was painted:
      // "CITY:" at column 10 ends at 15, and a master label "CITY :" of 6 characters then starts
      // at 9. If that falls left of column 2, the label starts at 2 and the input area moves
      // right. The column must be worked out before the label is replaced.
      const int input = f.column + static_cast<int>(f.label.size());
      f.column = std::max(2, input - static_cast<int>(mf.label.size()));
      f.label = mf.label;
      f.length = mf.length;
      f.indexed = mf.indexed;
    }
    // Found only after the loop, when the indexed marks are those of the master.
    const int key = key_field_index(fields);
    if (!problem && key >= 0 && !fields[static_cast<std::size_t>(key)].indexed)
      problem = "272-THE FIRST FIELD (" + label_word(fields[static_cast<std::size_t>(key)].label).substr(0, 16) +
                ") MUST BE AN INDEXED FIELD OF " + master_view;
    // Checked with the master's labels and lengths in place, as these may take more room than what
    // was painted.
    if (!problem) problem = layout_problem(st, fields);
    canvas = canvas_of_fields(st, fields);
    if (problem) {
      draw_canvas(host, canvas, title);
      show_message(host, *problem);
      continue;
    }
    // The binding ZELHUB runs when it opens the alternate.
    const Redraw redraw = [&](Host& h) { draw_canvas(h, canvas, title); };
    redraw(host);
    // The screen name is the alternate's while index and control are the master's; the binding may
    // replace the index name by one of the alternate's own.
    st.scr_name = std::string(1, master.drive) + ":" + name + ".SCR";
    st.master_scr_name = master_view + ".SCR";
    st.ind_name = master_view + ".IND";
    st.ctl_name = master_view + ".CTL";
    st.state_code = 0;
    st.screen_kind = 1;
    st.lookup_count = 0;
    load_field_tables(st, fields);
    // The binding is tried without masks and statements, just as the screen file is stored below.
    // The field tables count from 1.
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const int f = static_cast<int>(i) + 1;
      st.field_mask(f).clear();
      st.field_stmt(f).clear();
    }
    ComputeRun compute;
    FieldExamination exam;
    // compile_compute gives 0 for success, which is turned into true here. `compute` is held by
    // reference and must live as long as `exam`.
    exam.compile_compute = [&compute](Host& h, int f) { return compile_compute(h, f, compute) == 0; };
    if (bind_alternate(host, compute, exam) == Binding::rejected) continue;
    // After the binding, an index name ending in ".INS" means that the alternate is ordered by an
    // index of its own, which has to be built.
    const bool own = st.ind_name.size() > 4 && st.ind_name.substr(st.ind_name.size() - 4) == ".INS";
    // Read now, because build_alternate_index sets the state up for the master again and the
    // alternate's field tables are then gone.
    const int key_at = st.field_attr(11, key + 1), key_len = st.field_attr(3, key + 1);

    const char yes = ask_yes_no(host, "WRITE ALTERNATE " + name + " OF " + master.name, 'Y', "7.06", redraw);
    if (yes != 'Y') continue;
    // Read afresh after the confirmation, since the new record is added to this table and the
    // table is written back with it.
    std::vector<AdmRecord> adm;
    if (read_adm_table(host, adm) != FileError::none) {
      show_cannot_read(host, screen_adm_name(st));
      continue;
    }
    // Its own index first, then its screen file, then its record: until
    // the record is written nothing uses the others.
    const std::string base = std::string(1, master.drive) + ":" + name;
    std::vector<PaintedField> stored = fields;
    for (PaintedField& f : stored) f.mask.clear(), f.stmt.clear();
    AdmRecord record = view_adm_record(master.drive, name, st.start_access, "AL", stored, description);
    // The data view names the master, and by this a later change of the master's layout finds its
    // alternates and checks that they still bind.
    record.data_view = master_view;
    adm.push_back(record);
    // Takes away all three names whichever step failed, so that a new try begins without
    // leftovers.
    const auto remove_written = [&] {
      for (const char* ext : {".INS", ".CTS", ".SCR"}) delete_file(host.drives(), name_in_data_dir(st, base + ext));
    };
    // The chain stops at the first failure, so the administration record is not written unless the
    // files before it were. The index is built with the master's fields, not the painted ones,
    // because the data file is laid out by them.
    if ((own && !build_alternate_index(host, master.drive, master.name, master.old_fields, base + ".INS", base + ".CTS", key_at,
                                       key_len)) ||
        write_whole_file(host, name_in_data_dir(st, base + ".SCR"), screen_file_text(screen_fields(stored))) != FileError::none ||
        write_adm_table(host, adm) != FileError::none) {
      remove_written();
      show_cannot_store(host, base + ".SCR");
      continue;
    }
    show_message(host, "273-NOTE: " + base + " IS WRITTEN, AN ALTERNATE OF " + master_view);
    return;
  }
}

}  // namespace zel
