/*
 * Leads the user from a view to a written form: the view's painted fields become a canvas, the
 * canvas becomes items, and the answers about rows, fields, widths and styles are kept in those
 * items and in the plan. FormDialog holds all of this for one run. Once view and name are chosen,
 * a loop goes back to the painting when a question is cancelled or a check fails, so earlier
 * answers carry over. form_problem is asked at several steps, and the number that opens its
 * message decides which step deals with it. The file itself is written by write_painted_form.
 */
#include "outside/tools/form_painter.h"

#include <algorithm>

#include "outside/tools/adm_file.h"
#include "outside/tools/form_writer.h"
#include "outside/tools/painted_form.h"
#include "outside/tools/tool_prompts.h"
#include "outside/tools/view_painter.h"
#include "outside/whole_file.h"
#include "shared/state/convert.h"
#include "shared/forms/form_file.h"
#include "shared/state/host.h"
#include "shared/views/screen_file.h"
#include "shared/state/screen_frame.h"
#include "shared/views/view_files.h"

namespace zel {
namespace {

constexpr const char* kTopic = "7.08";
constexpr const char* kPaintTopic = "7.08.1";
constexpr const char* kPlanTopic = "7.08.2";
constexpr const char* kItemTopic = "7.08.3";
constexpr const char* kWriteTopic = "7.08.4";
// The highest row accepted for the start of the trailer and for the length of a page.
constexpr int kLastPageRow = 255;
constexpr int kFieldAnswerWidth = 24;

// Also the redraw function of the questions asked before there is a canvas, so it paints
// everything from the host's state and keeps nothing between calls.
void draw_intro(Host& host) {
  const CommonState& st = host.state();
  Screen& scr = host.screen();
  draw_frame(host);
  scr.put(st.title_row, 1, std::string(static_cast<std::size_t>(st.scr_width), ' '), Colour{0, 7});
  scr.put(st.title_row, st.win_col, " PAINT A FORM ", Colour{0, 7});
  scr.put(5, 20, " PAINT A FORM FOR A VIEW ", Colour{9, 0});
  int row = 8;
  for (const char* l : {"A FORM PRINTS A VIEW'S RECORDS AT PLACES OF YOUR CHOICE: PAINT ITS",
                        "LABELS AND MARK EACH VALUE WITH UNDERSCORES ____, AS A SCREEN IS PAINTED.",
                        "THE ROWS OF THE DETAIL LINES REPEAT FOR EVERY RECORD; THE ROWS ABOVE THEM",
                        "ARE THE HEADER OF EVERY PAGE, THE ROWS BELOW THEM THE TRAILER WITH THE",
                        "TOTALS. WITHOUT DETAIL LINES EACH RECORD GETS A FORM OF ITS OWN."})
    scr.put(row++, 6, l, Colour{7, 0});
  scr.put(14, 6, "CHOOSE IT IN THE OUTPUT MENU OF A REPORT (F-FORM) BY ITS NAME.", Colour{7, 0});
  scr.put(st.msg_row - 1, st.win_col + 1, " F3 = LEAVE   F4 = HELP ", Colour{0, 7});
}

// The number typed, or -1 when it is not a number from `low` to `high`.
int number_in(const std::string& text, int low, int high) {
  // Four digits at most keep stoi far from overflow, and a sign or a blank is refused as a
  // non-digit. With the range 1 to 255, "0255" gives 255, while "256", "-5" and "12345" give -1.
  // The -1 stays distinct from an answer as long as `low` is 0 or more.
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
  const int n = std::stoi(text);
  return n >= low && n <= high ? n : -1;
}

std::string number_message(int low, int high) {
  return "292-TYPE A NUMBER FROM" + int_print(low) + "TO" + int_print(high);
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  const std::size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

// True when the message opens with the number. rfind from position 0 can match only at the very
// start, and no problem at all gives false.
bool starts(const std::optional<std::string>& problem, const char* number) {
  return problem && problem->rfind(number, 0) == 0;
}

// One run of the dialogue. Field numbers are 1-based with 0 for none, while items are indexed from
// 0 and shown to the user from 1. The redraw functions it hands out capture `this`, so they must
// not outlive the object.
class FormDialog {
 public:
  explicit FormDialog(Host& host) : host_(host), st_(host.state()) {}

  void run() {
    draw_intro(host_);
    if (!choose_view() || !choose_name()) return;
    canvas_ = canvas_of_fields(st_, view_painted_);  // the form starts as the view's screen
    for (;;) {
      if (paint_canvas(host_, canvas_, paint_setup()) == PaintEnd::leave) return;
      std::vector<FormItem> fresh = items_of_canvas(canvas_, fields_);
      // items_of_canvas knows nothing of the answers given before, so the settings are taken from
      // the previous items before these are replaced. On the first round items_ is still empty.
      keep_item_settings(fresh, items_);
      items_ = std::move(fresh);
      // Only problems 280 and 282 stop the user before the questions. Others pass for now, since
      // an item may lack its field until it is asked for; the whole check follows after the
      // questions.
      if (const auto p = form_problem(items_, plan_, fields_, form_table_size(st_)); starts(p, "280") || starts(p, "282")) {
        show_message(host_, *p);
        continue;
      }
      if (!ask_plan() || !ask_items()) continue;
      if (const auto p = form_problem(items_, plan_, fields_, form_table_size(st_))) {
        show_message(host_, *p);
        continue;
      }
      // The answers may have changed widths since the painting, so the canvas is made anew from
      // the items. Without a Y the painting goes on from this state.
      canvas_ = canvas_of_items(st_, items_);
      const Redraw redraw = page(-1);
      redraw(host_);
      const char yes = ask_yes_no(host_, "WRITE FORM " + name_ + " FOR " + view_ + " WITH" +
                                             int_print(form_item_count(items_, plan_)) + "ITEMS",
                                  'Y', kWriteTopic, redraw);
      if (yes != 'Y') continue;  // back to the painting
      // The writer shows its own message on failure, and the user is back at the painting with
      // canvas and answers kept.
      if (!write_painted_form(host_, drive_, name_, view_, items_, plan_, fields_)) continue;
      show_message(host_, "294-NOTE: FORM " + form_file_name(drive_, name_) + " IS WRITTEN FOR " + view_);
      return;
    }
  }

 private:
  // The members are set only when the file was read to its proper end and holds from 1 to
  // max_fields fields, so a failed try changes none of them.
  bool read_view(char drive, const std::string& name) {
    FileSlots& files = host_.files();
    if (files.open_input(kToolsSlot, name_in_data_dir(st_, std::string(1, drive) + ":" + name + ".SCR")) != FileError::none) {
      files.close(kToolsSlot);
      return false;
    }
    std::vector<ScreenField> read;
    FieldRead r = FieldRead::field;
    // Each pass starts with a fresh ScreenField, so nothing of one field can remain in the next.
    for (ScreenField f; (r = read_screen_field(files, kToolsSlot, f)) == FieldRead::field; f = ScreenField{}) read.push_back(f);
    files.close(kToolsSlot);
    if (r != FieldRead::end || read.empty() || static_cast<int>(read.size()) > st_.max_fields) return false;
    view_painted_ = painted_fields_of(read);
    fields_ = view_fields_of(view_painted_);
    return true;
  }

  // A view of the access name (with any right but a report procedure's).
  bool choose_view() {
    for (;;) {
      const ToolAnswer a = ask_text(host_, "VIEW OF THE FORM =>", 8, "", kTopic, draw_intro);
      if (a.cancelled()) return false;
      if (const auto problem = view_name_problem(a.text)) {
        show_message(host_, *problem);
        continue;
      }
      const char drive = ask_view_drive(host_, kTopic, draw_intro);
      if (drive == 0) return false;
      const std::string view = std::string(1, drive) + ":" + a.text;
      std::vector<AdmRecord> adm;
      if (read_adm_table(host_, adm) != FileError::none) {
        show_cannot_read(host_, screen_adm_name(st_));
        continue;
      }
      // One record is enough. A view with both a PC record and one of another kind for this access
      // name therefore passes.
      const bool mine = std::any_of(adm.begin(), adm.end(), [&](const AdmRecord& r) {
        return adm_for_access(r, st_.access_name) && adm_view_name(r.screen_view) == a.text && r.kind != "PC";
      });
      if (!mine) {
        show_message(host_, "290-" + view + " IS NO VIEW OF " + st_.access_name);
        continue;
      }
      if (!read_view(drive, a.text)) {
        show_message(host_, "291-THE SCREEN FILE OF " + view + " CANNOT BE READ");
        continue;
      }
      // Set last, after all checks, so a refused view never shows up in a title or a file name.
      drive_ = drive;
      view_ = view;
      view_name_ = a.text;
      return true;
    }
  }

  // The form's name (the view's by default); a name in use is replaced
  // only when the user says so.
  bool choose_name() {
    for (;;) {
      const ToolAnswer a = ask_text(host_, "FORM NAME =>", 8, view_name_, kTopic, draw_intro);
      if (a.cancelled()) return false;
      if (const auto problem = form_name_problem(a.text)) {
        show_message(host_, *problem);
        continue;
      }
      const FormNameUse use = form_name_use(host_, drive_, a.text);
      if (use.in_use()) {
        std::string owners;
        std::vector<std::string> seen;
        // The registry can name one view several times, so repeats are dropped and at most three
        // views are shown: B:A, B:A, B:C, B:D, B:E gives B:A B:C B:D.
        for (const std::string& v : use.views)
          if (std::find(seen.begin(), seen.end(), v) == seen.end() && seen.size() < 3) {
            seen.push_back(v);
            owners += " " + v;
          }
        // With a form file but no registry entry `owners` is empty, and the question leaves out
        // FOR.
        const std::string q = "FORM " + a.text + " IS IN USE" + (owners.empty() ? "" : " FOR" + owners) + ": REPLACE IT";
        const char yes = ask_yes_no(host_, q, 'N', kTopic, draw_intro);
        // A cancelled question gives 0 and ends the dialogue, while N only asks for another name.
        if (yes == 0) return false;
        if (yes != 'Y') continue;
      }
      name_ = a.text;
      return true;
    }
  }

  std::string title() const { return " FORM " + name_ + " FOR " + view_ + " "; }

  // The section of each row in the frame's left column: H, D or T.
  void draw_sections(Host& host) const {
    Screen& scr = host.screen();
    for (std::size_t r = 0; r < canvas_.rows.size(); ++r) {
      // Canvas row 0 stands on screen row first_row. Taking off kFormRowOrigin gives the form row
      // that section_of_row works with; adding it again gives the screen row to write on.
      const int row = static_cast<int>(r) + canvas_.first_row - kFormRowOrigin;
      const int s = section_of_row(plan_, row);
      scr.put(row + kFormRowOrigin, 1, s == 1 ? "H" : s == 2 ? "D" : "T", Colour{0, 7});
    }
  }

  PaintSetup paint_setup() {
    PaintSetup s;
    s.title = title();
    s.status = " F2 = PAINTED  F3 = LEAVE  F4 = HELP  F5 = CLEAR ROW ";
    s.hints = {"TYPE THE LABELS WHERE THEY PRINT; MARK A FIELD'S VALUE AFTER ITS LABEL: ____",
               "PAGE: ___ THE PAGE NUMBER, TALLY: ___ THE RECORD COUNT, MM/DD/YY TODAY"};
    s.topic = kPaintTopic;
    s.leave_question = "LEAVE WITHOUT WRITING THE FORM";
    s.leave_topic = kTopic;
    s.row_origin = kFormRowOrigin;
    s.col_origin = kFormColOrigin;
    s.start_row = canvas_.first_row;
    s.start_col = 2;
    // Uses plan_ as it stands at each call, so a second round of painting shows the detail rows
    // chosen before.
    s.decorate = [this](Host& h) { draw_sections(h); };
    return s;
  }

  // The painting with its sections, item `at` (0-based; -1: none) marked
  // and its settings in the title bar.
  Redraw page(int at) {
    // The index and `this` are captured, not the items, so each call shows the settings as they
    // are then. An answer appears once the function runs again, and `at` must still be a valid
    // index.
    return [this, at](Host& h) {
      Screen& scr = h.screen();
      std::string head = title();
      if (at >= 0) {
        const FormItem& it = items_[static_cast<std::size_t>(at)];
        head += "- ITEM " + std::to_string(at + 1) + ": ";
        // A label has width 0, and page and tally items print a value that comes from no field, so
        // a field is named only for the rest.
        if (it.width > 0 && !page_label(it.label) && !tally_label(it.label))
          head += it.field > 0 ? "FIELD #" + std::to_string(it.field) + " " + trimmed(fields_[static_cast<std::size_t>(it.field - 1)].label) + ", "
                               : "NO FIELD, ";
        head += "WIDTH " + std::to_string(it.width) + ", STYLE " + std::to_string(it.style) + " ";
      }
      draw_canvas(h, canvas_of_items(st_, items_), head.substr(0, static_cast<std::size_t>(st_.scr_width - st_.win_col)));
      draw_sections(h);
      if (at >= 0) {
        const FormItem& it = items_[static_cast<std::size_t>(at)];
        const std::string text = it.label + std::string(static_cast<std::size_t>(it.width), '_');
        // The marked item is cut to end before the last screen column. At width 80 an item
        // starting on screen column 78 keeps two characters, on 78 and 79. For a start past the
        // edge max gives 0, where a negative count would turn into a huge size.
        scr.put(it.row + kFormRowOrigin, it.column + kFormColOrigin,
                text.substr(0, static_cast<std::size_t>(std::max(0, st_.scr_width - 1 - it.column - kFormColOrigin + 1))), Colour{0, 7});
      }
      scr.put(st_.msg_row - 1, st_.win_col + 1, " STYLES: 1 NORMAL  2 EXPANDED  3 COMPRESSED  4 LARGE LETTERS ", Colour{0, 7});
    };
  }

  // Asks a number from `low` to `high`; -1 when cancelled.
  int ask_number(const std::string& prompt, int width, int initial, int low, int high, const char* topic, const Redraw& redraw) {
    // The initial value is only offered: accepted unchanged, it goes through the same range test
    // as a typed one. A negative one leaves the area empty.
    for (;;) {
      const ToolAnswer a = ask_text(host_, prompt, width, initial >= 0 ? std::to_string(initial) : "", topic, redraw);
      if (a.cancelled()) return -1;
      const int n = number_in(a.text, low, high);
      if (n >= 0) return n;
      show_message(host_, number_message(low, high));
    }
  }

  std::optional<std::string> problem() const { return form_problem(items_, plan_, fields_, form_table_size(st_)); }

  // The detail rows, the trailer's page row and the end of the form.
  bool ask_plan() {
    // The order matters: the detail rows decide which items belong to the trailer, and the
    // trailer's page row must be in the plan before last_form_row is asked for the shortest page.
    const Redraw redraw = page(-1);
    redraw(host_);
    const int rows = static_cast<int>(canvas_.rows.size());
    for (;;) {
      const ToolAnswer a = ask_text(host_, "FIRST ROW OF THE DETAIL LINES (ENTER = NONE) =>", 2,
                                    plan_.detail_first > 0 ? std::to_string(plan_.detail_first) : "", kPlanTopic, redraw);
      if (a.cancelled()) return false;
      if (a.text.empty()) {
        // Zero in both rows is how the plan says that there are no detail lines.
        plan_.detail_first = plan_.detail_last = 0;
        break;
      }
      const int first = number_in(a.text, 1, rows);
      if (first < 0) {
        show_message(host_, number_message(1, rows));
        continue;
      }
      // An earlier last row is offered only while it is not above the new first row: after rows 4
      // to 6, typing 8 as the first row offers 8.
      const int last = ask_number("LAST ROW OF THE DETAIL LINES =>", 2, std::max(plan_.detail_last, first), first, rows,
                                  kPlanTopic, redraw);
      if (last < 0) return false;
      plan_.detail_first = first;
      plan_.detail_last = last;
      redraw(host_);
      // form_problem reads plan_, so the rows are stored before the test. After problem 284 they
      // stay there and are offered at the next try.
      if (const auto p = problem(); starts(p, "284")) {
        show_message(host_, *p);
        continue;
      }
      break;
    }
    int first_trailer = 0;
    for (const FormItem& it : items_)
      if (first_trailer == 0 && section_of_row(plan_, it.row) == 3) first_trailer = it.row;
    // An answer given before is offered again while it still fits.
    const int trailer_before = plan_.trailer_row;
    // Without a trailer item the row stays 0. With detail lines up to row 7 and the trailer
    // painted from row 9, 9 is offered and 8 to 255 are accepted; an earlier answer of 20 would be
    // offered instead.
    plan_.trailer_row = 0;
    if (first_trailer > 0) {
      const int at = ask_number("THE TRAILER STARTS ON PAGE ROW =>", 3,
                                trailer_before > plan_.detail_last ? trailer_before : first_trailer, plan_.detail_last + 1,
                                kLastPageRow, kPlanTopic, redraw);
      if (at < 0) return false;
      plan_.trailer_row = at;
    }
    for (;;) {
      const char was = plan_.end == FormEndKind::page ? 'P' : plan_.end == FormEndKind::continuous ? 'C' : 'N';
      const ToolAnswer a = ask_text(host_, "END OF THE FORM: N = NONE, P = A NEW PAGE, C = CONTINUOUS PAPER =>", 1,
                                    std::string(1, was), kPlanTopic, redraw);
      if (a.cancelled()) return false;
      if (a.text == "N" || a.text == "P" || a.text == "C") {
        plan_.end = a.text == "N" ? FormEndKind::none : a.text == "P" ? FormEndKind::page : FormEndKind::continuous;
        break;
      }
      show_message(host_, "295-TYPE N, P OR C");
    }
    const int end_before = plan_.end_row;
    plan_.end_row = 0;
    if (plan_.end != FormEndKind::none) {
      // The page must be longer than the form: with the last row at 60, 61 to 255 are accepted and
      // 61 is offered, or a larger earlier answer such as 66. From 255 on no number would fit, so
      // the question is left out and end_row stays 0.
      const int last = last_form_row(items_, plan_);
      if (last >= kLastPageRow) return true;  // refused with its message when the form is checked
      const int rows_on_page = ask_number("ROWS ON A PAGE =>", 3, end_before > last ? end_before : last + 1, last + 1,
                                          kLastPageRow, kPlanTopic, redraw);
      if (rows_on_page < 0) return false;
      plan_.end_row = rows_on_page;
    }
    return true;
  }

  // Shared by value items and labels. The style is stored only after a valid answer, so cancelling
  // keeps the old one.
  bool ask_style(std::size_t i, const Redraw& redraw) {
    const int style = ask_number("PRINT STYLE OF ITEM" + int_print(static_cast<int>(i) + 1) + "(0-4) =>", 1,
                                 items_[i].style, 0, 4, kItemTopic, redraw);
    if (style < 0) return false;
    items_[i].style = style;
    return true;
  }

  // The field, the width and the style of an item that prints a value.
  bool ask_item(std::size_t i) {
    // The reference stays valid because the questions neither add nor remove items.
    FormItem& it = items_[i];
    const Redraw redraw = page(static_cast<int>(i));
    redraw(host_);
    const std::string n = int_print(static_cast<int>(i) + 1);
    if (!page_label(it.label) && !tally_label(it.label)) {
      for (;;) {
        const std::string initial = it.field > 0 ? trimmed(fields_[static_cast<std::size_t>(it.field - 1)].label) : "";
        const ToolAnswer a = ask_text(host_, "FIELD OF ITEM" + n + "(ITS LABEL OR #NUMBER) =>", kFieldAnswerWidth, initial,
                                      kItemTopic, redraw);
        if (a.cancelled()) return false;
        std::string answer = a.text;  // the input area shows blanks as "_"
        // Without this a label such as CUST NO, coming back as CUST_NO, would not be found.
        std::replace(answer.begin(), answer.end(), '_', ' ');
        const int f = field_named(fields_, answer);
        if (f == 0) {
          show_message(host_, a.text.empty() ? "283-ITEM" + n + "PRINTS A VALUE: NAME ITS FIELD"
                                             : "281-" + view_ + " HAS NO FIELD " + answer);
          continue;
        }
        it.field = f;
        redraw(host_);
        break;
      }
    }
    for (;;) {
      // form_problem judges the items as a whole, so the new width is put in place first and taken
      // back after problem 286 or 287. Problems with other numbers wait for the check in run().
      const int old = it.width;
      const int width = ask_number("WIDTH OF ITEM" + n + "=>", 2, it.width, 1, kFormWidth, kItemTopic, redraw);
      if (width < 0) return false;
      it.width = width;
      if (const auto p = problem(); starts(p, "286") || starts(p, "287")) {
        it.width = old;
        show_message(host_, *p);
        continue;
      }
      redraw(host_);
      break;
    }
    return ask_style(i, redraw);
  }

  // Items with a width are all asked about, labels only on Y. Cancelling returns false, but the
  // answers given up to then stay in items_ for the next round.
  bool ask_items() {
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i].width > 0 && !ask_item(i)) return false;
    const Redraw redraw = page(-1);
    redraw(host_);
    const char labels = ask_yes_no(host_, "SET THE PRINT STYLE OF EACH LABEL", 'N', kItemTopic, redraw);
    if (labels == 0) return false;
    if (labels == 'Y')
      for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].width > 0) continue;
        const Redraw at = page(static_cast<int>(i));
        at(host_);
        if (!ask_style(i, at)) return false;
      }
    return true;
  }

  Host& host_;
  CommonState& st_;
  char drive_ = 0;
  std::string view_;       // "B:CUST"
  std::string view_name_;  // "CUST"
  std::string name_;
  std::vector<PaintedField> view_painted_;
  // Field number n is fields_[n - 1].
  std::vector<ViewField> fields_;
  Canvas canvas_;
  std::vector<FormItem> items_;
  // Kept from round to round, so the questions can offer earlier answers.
  FormPlan plan_;
};

}  // namespace

void paint_form(Host& host) { FormDialog(host).run(); }

}  // namespace zel
