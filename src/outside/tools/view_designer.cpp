/*
 * Takes the user from a name to a written view, in steps that can send the work back. A free name,
 * a drive and a description come first; then the canvas is painted, turned into fields, given
 * settings and turned back into a canvas, until the user agrees to write. Canvas and fields both
 * outlive each round, so a return to the painting starts from what was there. A successful write
 * goes on to data entry and does not come back here.
 */
#include "outside/tools/view_designer.h"

#include "outside/tools/field_settings.h"
#include "outside/tools/painted_view.h"
#include "outside/tools/tool_prompts.h"
#include "outside/tools/view_painter.h"
#include "outside/tools/view_writer.h"
#include "shared/state/convert.h"
#include "shared/state/host.h"
#include "shared/screen/line_editor.h"
#include "shared/state/screen_frame.h"

namespace zel {
namespace {

constexpr int kDescriptionWidth = 40;

void draw_start(Host& host) {
  const CommonState& st = host.state();
  Screen& scr = host.screen();
  draw_frame(host);
  scr.put(st.title_row, 1, std::string(static_cast<std::size_t>(st.scr_width), ' '), Colour{0, 7});
  scr.put(st.title_row, st.win_col, " DEFINE A NEW VIEW ", Colour{0, 7});
  scr.put(5, 20, " DEFINE A NEW VIEW ", Colour{9, 0});
  scr.put(8, 6, "NAME THE VIEW, THEN PAINT ITS SCREEN: TYPE EACH LABEL WHERE IT IS TO", Colour{7, 0});
  scr.put(9, 6, "STAND AND MARK THE INPUT AREA OF ITS FIELD WITH UNDERSCORES ____ ;", Colour{7, 0});
  scr.put(10, 6, "THEN SET EACH FIELD'S MASK, LENGTH, INDEX AND STATEMENT.", Colour{7, 0});
  scr.put(12, 6, "THE VIEW IS REGISTERED FOR ACCESS NAME " + st.start_access + " WITH ALL RIGHTS (AL).", Colour{7, 0});
  scr.put(st.msg_row - 1, st.win_col + 1, " F3 = LEAVE   F4 = HELP ", Colour{0, 7});
}

// Settings of a field painted before are kept when the field is still
// there (the same row and input area).
void keep_settings(std::vector<PaintedField>& fresh, const std::vector<PaintedField>& before) {
  for (PaintedField& f : fresh) {
    if (f.length == 0) continue;
    for (const PaintedField& b : before) {
      // The sum is the column where the input area begins, so a reworded label still matches:
      // "NAME" at column 5 and "NAMES" at column 4 both give 9. The length is not compared, which
      // is why the masks are fitted again below.
      if (b.length == 0 || b.row != f.row ||
          b.column + static_cast<int>(b.label.size()) != f.column + static_cast<int>(f.label.size()))
        continue;
      f.mask = b.mask;
      f.stmt = b.stmt;
      f.indexed = b.indexed;
      // A mask of two characters is built anew from its second one, because the input area may
      // have been painted longer or shorter since.
      if (!f.mask.empty() && f.mask.size() == 2) f.mask = class_mask(f.mask[1], f.length);
      // A mask of ten characters is kept only on a field of length 8 or 10; at another length the
      // statement goes with it.
      if (f.mask.size() == 10 && f.length != 8 && f.length != 10) {
        f.mask.clear();
        f.stmt.clear();
      }
    }
  }
}

}  // namespace

void design_new_view(Host& host) {
  CommonState& st = host.state();
  draw_start(host);
  std::string name;
  char drive = 0;
  for (;;) {
    const ToolAnswer a = ask_text(host, "NEW VIEW NAME =>", 8, "", "7.01", draw_start);
    if (a.cancelled()) return;
    if (const auto problem = view_name_problem(a.text)) {
      show_message(host, *problem);
      continue;
    }
    drive = ask_view_drive(host, "7.01", draw_start);
    if (drive == 0) return;
    // The files are looked for on the chosen drive, so this check has to follow the drive
    // question; a name in use asks for both again.
    if (view_name_in_use(host, drive, a.text)) {
      show_message(host, "206-THE NAME " + a.text + " IS IN USE");
      continue;
    }
    name = a.text;
    break;
  }
  const ToolAnswer d = ask_text(host, "DESCRIPTION =>", kDescriptionWidth, name, "7.01", draw_start);
  if (d.cancelled()) return;
  const std::string description = d.text.empty() ? name : d.text;

  Canvas canvas;
  std::vector<PaintedField> fields;
  for (;;) {
    if (paint_view(host, canvas, name) == PaintEnd::leave) return;
    std::vector<PaintedField> fresh = fields_of_canvas(canvas);
    keep_settings(fresh, fields);
    // Stored before the layout is checked, so that the settings survive a painting that is sent
    // back.
    fields = std::move(fresh);
    // A problem whose text begins with 221 does not stop the user here; the settings step still
    // follows.
    if (const auto problem = layout_problem(st, fields); problem && problem->substr(0, 3) != "221") {
      show_message(host, *problem);
      continue;
    }
    if (set_up_fields(host, fields, name) != SettingsEnd::done) {
      canvas = canvas_of_fields(st, fields);
      continue;
    }
    canvas = canvas_of_fields(st, fields);
    const std::string title = " DEFINE VIEW " + name + " ";
    const Redraw redraw = [&](Host& h) { draw_canvas(h, canvas, title); };
    redraw(host);
    for (;;) {
      const char yes = ask_yes_no(host, "WRITE VIEW " + name + " WITH" + int_print(static_cast<long>(fields.size())) + "FIELDS AND LABELS",
                                  'Y', "7.01.6", redraw);
      if (yes != 'Y') break;  // back to the painting
      // Control gets past this line only when the write failed; the question is then asked again,
      // and an answer other than Y leads back to the painting.
      if (write_new_view(host, drive, name, fields, description)) open_for_data_entry(host, drive, name);
      redraw(host);
    }
  }
}

}  // namespace zel
