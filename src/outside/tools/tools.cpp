/*
 * Runs the utilities menu and starts the chosen dialog. A fresh start shows the menu until it is
 * left; a start from the data entry menu designs one view and goes back to ZELHUB. Programs follow
 * one another through host.start, which does not return, and the next one finds its orders in the
 * shared state. The state code and its companions must therefore be set before that call.
 */
#include "outside/tools/tools.h"

#include <array>
#include <string>

#include "outside/tools/access_dialog.h"
#include "outside/tools/form_painter.h"
#include "outside/tools/layout_dialog.h"
#include "outside/tools/procedure_composer.h"
#include "outside/tools/tool_prompts.h"
#include "outside/tools/view_designer.h"
#include "shared/screen/help_viewer.h"
#include "shared/screen/line_editor.h"
#include "shared/state/program_start.h"
#include "shared/state/screen_frame.h"
#include "shared/views/view_files.h"

namespace zel {
namespace {

constexpr int kFromDataEntryMenu = 102;  // ZELHUB's "4. DEFINE NEW FILE"
constexpr int kBoxTop = 8;
constexpr const char* kTopic = "7.00";
// All items are padded to one length, because draw_menu measures only the first.
constexpr std::array<const char*, 8> kItems = {
    "1. DEFINE A NEW VIEW              ",
    "2. ACCESS NAMES AND PASSWORDS     ",
    "3. REBUILD, EXTRACT, MOVE/COPY    ",
    "4. CHANGE A VIEW'S LAYOUT         ",
    "5. DEFINE AN ALTERNATE SCREEN     ",
    "6. COMPOSE A REPORT PROCEDURE     ",
    "7. PAINT A FORM FOR A VIEW        ",
    "8. BACK TO THE TOP MENU           ",
};

// Has the signature of Redraw, so the option prompt can call it directly after help or the note
// pad.
void draw_menu(Host& host) {
  const CommonState& st = host.state();
  Screen& scr = host.screen();
  draw_frame(host);
  scr.put(st.title_row, 1, std::string(static_cast<std::size_t>(st.scr_width), ' '), Colour{0, 7});
  scr.put(st.title_row, st.win_col, " ZEL UTILITIES ", Colour{0, 7});
  scr.put(kBoxTop - 2, 33, " UTILITIES ", Colour{9, 0});
  const int inner = static_cast<int>(std::string(kItems[0]).size());
  // Centres the box with its two side lines: 34 characters inside on a screen of 80 give column
  // 23, with 22 columns free on either side.
  const int col = (st.scr_width - inner - 2) / 2 + 1;
  const Colour box = st.monochrome() ? Colour{15, 0} : Colour{15, 1};
  std::string h;
  for (int i = 0; i < inner; ++i) h += st.frm_h;
  scr.put(kBoxTop, col, st.frm_tl + h + st.frm_tr, box);
  // Eight items fill rows 9 to 16, and the lower edge follows on 17.
  int row = kBoxTop + 1;
  for (const char* item : kItems) scr.put(row++, col, st.frm_v + item + st.frm_v, box);
  scr.put(row, col, st.frm_bl + h + st.frm_br, box);
  scr.put(st.msg_row - 1, st.win_col + 1, " F3 = TOP MENU   F4 = HELP ", Colour{0, 7});
}

class Tools : public Program {
 public:
  void run(Host& host) override {
    CommonState& st = host.state();
    const ProgramStart start = start_program(st);
    // ZELASK hands on with run_mode 3 and the code it was started with.
    if (!start.fresh && (start.start_code != kFromDataEntryMenu || st.run_mode == 3)) not_built_here(host);
    // Reached only by a fresh start or by code 102 with a run mode other than 3; not_built_here
    // does not return.
    st.state_code = 0;
    // The utilities work under the access name the session was started with.
    st.access_name = st.start_access;
    if (!start.fresh) {
      design_new_view(host);
      st.state_code = 200;  // back to ZELHUB's view prompt
      // Control does not come back here, so the menu below belongs to a fresh start alone.
      host.start(st.pgm_path + "ZELHUB");
    }
    for (;;) {
      // Drawn on every turn, since the utilities leave their own screens behind.
      draw_menu(host);
      const ToolAnswer a = ask_text(host, "OPTION =>", 1, "", kTopic, draw_menu);
      // F1 to F3 count as option 8. An answer that matches no option simply brings the menu up
      // again.
      if (a.cancelled() || a.text == "8") break;
      if (a.text == "1") design_new_view(host);
      else if (a.text == "4") change_view_layout(host);
      else if (a.text == "5") define_alternate_screen(host);
      else if (a.text == "6") compose_procedure(host);
      else if (a.text == "7") paint_form(host);
      else if (a.text == "2") manage_access_names(host);
      else if (a.text == "3") {
        st.state_code = -1;  // ZELPACK's fresh start: its rebuild
        host.start(st.pgm_path + "ZELPACK");
      }
    }
    // Clears what a utility may have left in the state code before the top menu starts.
    st.state_code = 0;
    host.start(st.pgm_path + "ZELTOP");
  }

 private:
  // The utilities ZELASK hands on to (run_mode 3) are not built yet: a view
  // that is still open goes back through ZELHUB's end of data entry, which
  // writes what is held in memory only.
  [[noreturn]] static void not_built_here(Host& host) {
    CommonState& st = host.state();
    show_message(host, "209-THIS UTILITY IS NOT AVAILABLE YET");
    // Cleared for both ways out, so the next program does not find the 3 again.
    st.run_mode = 0;
    if (host.files().is_open(view_slot::kIndex)) {
      st.state_code = 110;
      st.return_code = 0;
      host.start(st.pgm_path + "ZELHUB");
    }
    st.state_code = 0;
    host.start(st.pgm_path + "ZELTOP");
  }
};

}  // namespace

// Tools has no data members; what it works on lives in the Host passed to run.
std::unique_ptr<Program> make_tools() { return std::make_unique<Tools>(); }

}  // namespace zel
