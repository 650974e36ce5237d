/*
 * Asks for the settings of each stored field on a page of its own and then checks the view as a
 * whole. A page edits the caller's field in place, in the order mask, length, index and statement,
 * because each answer limits the next. Statements are tested by loading the fields into the common
 * state and running the field examination there, with state_code set for the test and put back
 * afterwards. Fields of length 0 are not stored: they get no page, yet they count in the field
 * numbers.
 */
#include "outside/tools/field_settings.h"

#include <algorithm>

#include "outside/tools/tool_prompts.h"
#include "shared/eval/compute_compiler.h"
#include "shared/state/convert.h"
#include "shared/screen/field_examination.h"
#include "shared/state/host.h"
#include "shared/screen/layout_check.h"
#include "shared/screen/line_editor.h"
#include "shared/state/screen_frame.h"
#include "shared/screen/view_display.h"

namespace zel {
namespace {

constexpr int kMaxNumberLength = 16;  // digits a numeric mask checks
constexpr int kStatementWidth = 76;
constexpr int kListRow = 11;
constexpr int kNumbersCol = 46;

// The length of a mask tells its sort: empty for none, two characters for a class with its letter
// second, ten for a date.
bool numeric_mask(const CommonState& st, const PaintedField& f) {
  return f.mask.size() == 2 && is_numeric_class(st, f.mask[1]);
}

std::string trim_right(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The statement number field i's compute statement gets: one more than the
// compute statements of the fields before it.
int statement_number(const std::vector<PaintedField>& fields, std::size_t i) {
  // With compute statements in fields 1 and 3, field 4 gets number 3. Fields of length 0 are
  // passed over even if they carry text.
  int n = 1;
  for (std::size_t j = 0; j < i; ++j)
    if (fields[j].length > 0 && statement_keyword(fields[j].stmt) == Statement::kCompute) ++n;
  return n;
}

// Examines field i of the view as ZELHUB does (messages in the message
// area); the field's statement comes back as the examination left it (a
// short numeric value padded).
bool examine_one(Host& host, std::vector<PaintedField>& fields, std::size_t i) {
  CommonState& st = host.state();
  // The caller's state_code is kept and put back at the end; the other common state set here stays
  // changed.
  const std::int16_t saved = st.state_code;
  st.state_code = 1;  // not opening a view: messages stand in the message area
  st.screen_kind = 0;
  st.lookup_count = 0;
  // All fields are loaded, not just this one, since a statement can refer to others by number.
  load_field_tables(st, fields);
  // The tables count fields from 1, the vector from 0.
  const int f = static_cast<int>(i) + 1;
  ComputeRun compute;
  compute.next_statement = statement_number(fields, i);
  FieldExamination exam;
  exam.compile_compute = [&compute](Host& h, int g) { return compile_compute(h, g, compute) == 0; };
  // Both signs are needed: the examination must return true and must also leave no error in exam.
  const bool sound = examine_field(host, f, exam) && exam.error == 0;
  // The text is taken back even when the examination fails, so the next prompt offers it as the
  // examination left it.
  if (fields[i].length > 0) fields[i].stmt = st.field_stmt(f);
  st.state_code = saved;
  return sound;
}

// Works directly on the caller's field. Answers given before a cancel stay in it, and the vector
// must not grow or shrink while a page is open, because run() and its helpers hold references to
// the element.
class FieldPage {
 public:
  FieldPage(Host& host, std::vector<PaintedField>& fields, std::size_t index, const std::string& name)
      : host_(host), st_(host.state()), fields_(fields), i_(index), name_(name), choices_(mask_choices(host.state())) {}

  // Returns false when the user cancelled (F1 to F3).
  bool run() {
    PaintedField& f = fields_[i_];
    const Redraw redraw = [this](Host&) { draw(); };
    draw();
    for (;;) {  // the mask
      const ToolAnswer a = ask_text(host_, "EDIT MASK (1-" + std::to_string(choices_.size()) + ") =>", 2,
                                    std::to_string(mask_choice_of(choices_, f)), "7.01.2", redraw);
      if (a.cancelled()) return false;
      const int n = static_cast<int>(text_value(a.text));
      if (a.text.find_first_not_of("0123456789") != std::string::npos || n < 1 || n > static_cast<int>(choices_.size())) {
        show_message(host_, "220-TYPE A NUMBER FROM 1 TO" + int_print(static_cast<long>(choices_.size())));
        continue;
      }
      const MaskChoice& c = choices_[static_cast<std::size_t>(n - 1)];
      const std::string old_mask = f.mask;
      if (c.date_length > 0) {
        const int old_length = f.length;
        // The new length has to be in the field before layout_problem can judge it; if the date
        // does not fit, length and mask go back together.
        f.length = c.date_length;
        f.mask = date_mask(c.date_length);
        // Number 221 is the message about a key that is not indexed. That question comes later on
        // the page, so the problem is let through here; set_up_fields makes the same check without
        // this exception.
        if (const auto problem = layout_problem(st_, fields_); problem && problem->substr(0, 3) != "221") {
          f.length = old_length;
          f.mask = old_mask;
          show_message(host_, *problem);
          continue;
        }
        // For a date this text holds the format, so an empty text or a value list gives way to it.
        // A real statement is kept.
        if (f.stmt.empty() || statement_keyword(f.stmt) == Statement::kNone) f.stmt = c.format;
      } else {
        f.mask = c.cls ? class_mask(c.cls, f.length) : std::string();
        // A field that stops being a date loses its text; a format such as MM/DD/YYYY would
        // otherwise remain as a value list.
        if (was_date(old_mask)) f.stmt.clear();
      }
      draw();
      // A date skips the length question because its choice has already fixed the length at 8 or
      // 10.
      if (c.date_length > 0 || ask_length(redraw)) break;
      return false;
    }
    if (!ask_indexed(redraw)) return false;
    return ask_statement(redraw);
  }

 private:
  static bool was_date(const std::string& mask) { return mask.size() == 10; }

  bool ask_length(const Redraw& redraw) {
    PaintedField& f = fields_[i_];
    const bool numeric = numeric_mask(st_, f);
    // A text field may be as wide as the screen less two columns: 78 on a screen of 80.
    const int most = numeric ? kMaxNumberLength : st_.scr_width - 2;
    for (;;) {
      const ToolAnswer a = ask_text(host_, "LENGTH (1-" + std::to_string(most) + ") =>", 2, std::to_string(f.length), "7.01.3", redraw);
      if (a.cancelled()) return false;
      const int n = static_cast<int>(text_value(a.text));
      if (a.text.empty() || a.text.find_first_not_of("0123456789") != std::string::npos || n < 1 || n > most) {
        show_message(host_, numeric ? "222-A NUMBER HAS 1 TO" + int_print(most) + "CHARACTERS"
                                    : "222-A FIELD HAS 1 TO" + int_print(most) + "CHARACTERS");
        continue;
      }
      const int old = f.length;
      f.length = n;
      if (const auto problem = layout_problem(st_, fields_); problem && problem->substr(0, 3) != "221") {
        f.length = old;
        show_message(host_, *problem);
        continue;
      }
      // The mask was built for the old length and is made again from its class letter. Date masks
      // do not come here, as run() skips this question for them.
      if (!f.mask.empty()) f.mask = class_mask(f.mask[1], n);
      draw();
      return true;
    }
  }

  bool ask_indexed(const Redraw& redraw) {
    PaintedField& f = fields_[i_];
    // The key is offered Y whatever its mark says, and N is refused for it.
    const bool key = static_cast<int>(i_) == key_field_index(fields_);
    for (;;) {
      const char a = ask_yes_no(host_, key ? "INDEXED (THE KEY FIELD)" : "INDEXED", f.indexed || key ? 'Y' : 'N', "7.01.4", redraw);
      if (a == 0) return false;
      if (a == 'N' && key) {
        show_message(host_, "221-FIELD" + int_print(static_cast<long>(i_) + 1) + "IS THE KEY (THE FIRST STORED FIELD) AND MUST BE INDEXED");
        continue;
      }
      f.indexed = a == 'Y';
      draw();
      return true;
    }
  }

  bool ask_statement(const Redraw& redraw) {
    PaintedField& f = fields_[i_];
    const bool date = f.mask.size() == 10;
    // A date field's specification is its date format unless a statement fills it.
    const std::string format = statement_keyword(f.stmt) == Statement::kNone && !f.stmt.empty() ? f.stmt
                               : f.length == 8                                                ? "MM/DD/YY"
                                                                                              : "MM/DD/YYYY";
    for (;;) {
      // A value list is offered short: the blanks that pad its values would
      // come back as part of them.
      const std::string shown = date && statement_keyword(f.stmt) == Statement::kNone ? std::string()
                                : statement_keyword(f.stmt) == Statement::kNone        ? short_value_list(f.stmt)
                                                                                       : f.stmt;
      const ToolAnswer a = ask_text(host_, "VALUE LIST OR STATEMENT (ENTER = NONE) =>", kStatementWidth, shown, "7.01.5", redraw);
      if (a.cancelled()) return false;
      if (a.text.find('"') != std::string::npos) {
        show_message(host_, "223-A VALUE LIST OR STATEMENT HOLDS NO DOUBLE QUOTE");
        continue;
      }
      if (date && a.text.empty()) {
        f.stmt = format;
      } else {
        f.stmt = statement_keyword(a.text) == Statement::kNone ? padded_value_list(a.text, f.length, numeric_mask(st_, f)) : a.text;
      }
      draw();
      // The answer must already be in the field when it is examined. An unsound one leaves its
      // message and is asked for again, with the field's present text offered.
      if (examine_one(host_, fields_, i_)) return true;
    }
  }

  void draw() {
    Screen& scr = host_.screen();
    draw_frame(host_);
    scr.put(st_.title_row, 1, std::string(static_cast<std::size_t>(st_.scr_width), ' '), Colour{0, 7});
    scr.put(st_.title_row, st_.win_col, " DEFINE VIEW " + name_ + " - FIELD SETTINGS ", Colour{0, 7});
    const PaintedField& f = fields_[i_];
    // Counts stored fields apart from field numbers. With lengths 0, 5, 0 and 8, the last field is
    // shown as field 4, stored field 2 of 2.
    int stored = 0, at = 0;
    for (std::size_t j = 0; j < fields_.size(); ++j)
      if (fields_[j].length > 0) {
        ++stored;
        if (j == i_) at = stored;
      }
    const Colour head{9, 0}, text{7, 0}, value{15, 0};
    scr.put(2, 4, "FIELD" + int_print(static_cast<long>(i_) + 1) + "(STORED FIELD" + int_print(at) + "OF" + int_print(stored) + ")", head);
    auto line = [&](int row, const std::string& what, const std::string& v) {
      scr.put(row, 4, what, text);
      // Starting at column 16, 28 characters end at column 43 and stay clear of the field numbers
      // at column 46.
      scr.put(row, 16, v.substr(0, 28), value);
    };
    line(4, "LABEL", trim_right(f.label).empty() ? "(NONE)" : trim_right(f.label));
    line(5, "PLACE", "ROW " + std::to_string(f.row) + ", COLUMN " + std::to_string(f.column));
    line(6, "LENGTH", std::to_string(f.length));
    line(7, "EDIT MASK", choices_[static_cast<std::size_t>(mask_choice_of(choices_, f) - 1)].text);
    line(8, "INDEXED", static_cast<int>(i_) == key_field_index(fields_) ? "YES (THE KEY)" : f.indexed ? "YES" : "NO");
    line(9, "STATEMENT", f.stmt.empty() ? "(NONE)" : f.stmt);
    scr.put(kListRow - 1, 4, "EDIT MASKS:", head);
    // Choices that do not fit above the message area are not listed, but their numbers are still
    // accepted.
    for (std::size_t c = 0; c < choices_.size() && kListRow + static_cast<int>(c) <= st_.msg_row - 2; ++c) {
      std::string n = std::to_string(c + 1) + ". ";
      // Pads one-digit numbers so that " 9. " and "10. " line up.
      if (n.size() < 4) n = " " + n;
      scr.put(kListRow + static_cast<int>(c), 4, n + choices_[c].text, text);
    }
    scr.put(2, kNumbersCol, "FIELD NUMBERS (#n IN STATEMENTS):", head);
    int row = 4;
    for (std::size_t j = 0; j < fields_.size() && row <= st_.msg_row - 2; ++j) {
      // Skipped fields leave gaps in the list, such as #1 and then #3, because statements use the
      // number in the whole view.
      if (fields_[j].length == 0) continue;
      const std::string entry = "#" + std::to_string(j + 1) + " " + trim_right(fields_[j].label);
      // Cuts the entry before the right edge: on 80 columns it has 33 characters, columns 46 to
      // 78.
      scr.put(row++, kNumbersCol, entry.substr(0, static_cast<std::size_t>(st_.scr_width - kNumbersCol - 1)), j == i_ ? value : text);
    }
  }

  Host& host_;
  CommonState& st_;
  std::vector<PaintedField>& fields_;
  std::size_t i_;
  std::string name_;
  std::vector<MaskChoice> choices_;
};

}  // namespace

// The order fixes the numbers the user types, and mask_choice_of returns the first fit. With three
// numeric classes these are choices 5 to 7 and the dates 8 to 10.
std::vector<MaskChoice> mask_choices(const CommonState& st) {
  std::vector<MaskChoice> out = {
      {"ANY CHARACTER (NO MASK)", 0, 0, ""},
      {"LETTERS AND BLANKS", 'A', 0, ""},
      {"LETTERS, DIGITS AND BLANKS", 'B', 0, ""},
      {"DIGITS ONLY", 'N', 0, ""},
  };
  for (std::size_t i = 0; i < st.numeric_classes.size(); ++i) {
    const char cls = st.numeric_classes[i];
    std::string text = i == 0 ? "NUMBER WITH DECIMALS" : i == 1 ? "WHOLE NUMBER" : std::string("AMOUNT SHOWN WITH ") + cls;
    out.push_back({text, cls, 0, ""});
  }
  out.push_back({"DATE MM/DD/YYYY", 0, 10, "MM/DD/YYYY"});
  out.push_back({"DATE MM/DD/YY", 0, 8, "MM/DD/YY"});
  out.push_back({"DATE MM-DD-YYYY", 0, 10, "MM-DD-YYYY"});
  return out;
}

int mask_choice_of(const std::vector<MaskChoice>& choices, const PaintedField& field) {
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const MaskChoice& c = choices[i];
    if (c.date_length > 0) {
      // A statement takes the place of the stored format, so which separator was chosen can no
      // longer be told. Such a field shows as the slash date of its length: 10 characters with a
      // compute statement give DATE MM/DD/YYYY.
      if (field.mask.size() == 10 && field.length == c.date_length &&
          (field.stmt == c.format || (statement_keyword(field.stmt) != Statement::kNone && c.format[2] == '/')))
        return static_cast<int>(i) + 1;
    } else if (c.cls == 0 ? field.mask.empty() : field.mask.size() == 2 && field.mask[1] == c.cls) {
      return static_cast<int>(i) + 1;
    }
  }
  return 1;
}

// Stops at the first unsound field, so only that one's message is raised. The index returned
// counts from 0.
int examine_painted_view(Host& host, std::vector<PaintedField>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].length > 0 && !examine_one(host, fields, i)) return static_cast<int>(i);
  return -1;
}

SettingsEnd set_up_fields(Host& host, std::vector<PaintedField>& fields, const std::string& name) {
  CommonState& st = host.state();
  const int key = key_field_index(fields);
  // Marked before the first page opens, so that a layout check or a page shown before the key's
  // own turn already finds it indexed.
  if (key >= 0) fields[static_cast<std::size_t>(key)].indexed = true;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].length == 0) continue;
    if (!FieldPage(host, fields, i, name).run()) return SettingsEnd::repaint;
  }
  // Every pass starts again with the layout, because correcting one field can change its length or
  // mask and so upset a check that had passed. Only a pass in which all checks succeed returns
  // done.
  for (;;) {
    if (const auto problem = layout_problem(st, fields)) {
      show_message(host, *problem);
      return SettingsEnd::repaint;
    }
    const int failed = examine_painted_view(host, fields);
    if (failed >= 0) {
      if (!FieldPage(host, fields, static_cast<std::size_t>(failed), name).run()) return SettingsEnd::repaint;
      continue;
    }
    // The check ZELHUB makes of every view it opens.
    load_field_tables(st, fields);
    const std::int16_t saved = st.state_code;
    // Zero stands for opening a view, the opposite of the 1 that examine_one sets. The old value
    // is put back before the result is looked at, so both ways out leave it as it was.
    st.state_code = 0;
    const bool sound = check_layout(host, nullptr);
    st.state_code = saved;
    if (!sound) {
      pause(host);
      return SettingsEnd::repaint;
    }
    return SettingsEnd::done;
  }
}

}  // namespace zel
