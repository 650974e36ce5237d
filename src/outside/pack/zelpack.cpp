#include "outside/pack/zelpack.h"

#include <string>

#include "outside/pack/pack_host.h"
#include "outside/pack/pack_jobs.h"
#include "outside/tools/tool_prompts.h"
#include "shared/common_state.h"
#include "shared/program_start.h"
#include "shared/screen_file.h"
#include "shared/screen_frame.h"

namespace zel {
namespace {

constexpr const char* kTopic = "7.04";
constexpr int kMoveCopy = 5;
constexpr int kFromAsk = 103;  // ZELHUB opens the view again and shows its menu

void draw_screen(Host& host) {
  const CommonState& st = host.state();
  Screen& scr = host.screen();
  draw_frame(host);
  scr.put(st.title_row, 1, std::string(static_cast<std::size_t>(st.scr_width), ' '), Colour{0, 7});
  scr.put(st.title_row, st.win_col, " ZEL UTILITIES: REBUILD A VIEW'S FILES ", Colour{0, 7});
  scr.put(8, st.win_col + 2, "The index and the control file of the view are built again from its", Colour{7, 0});
  scr.put(9, st.win_col + 2, "data file: every record keeps its place, the log begins afresh.", Colour{7, 0});
  scr.put(10, st.win_col + 2, "Use it after message 55 or for a view refused as damaged (06, 63).", Colour{7, 0});
  scr.put(st.msg_row - 1, st.win_col + 1, " F3 = BACK   F4 = HELP ", Colour{0, 7});
}

// Asks for view names until F1 to F3 and rebuilds each one.
void rebuild_dialog(Host& host) {
  CommonState& st = host.state();
  for (;;) {
    draw_screen(host);
    const ToolAnswer a = ask_text(host, "VIEW TO REBUILD =>", 8, "", kTopic, draw_screen);
    if (a.cancelled()) return;
    if (a.text.empty()) continue;
    std::string view = a.text;
    for (char& c : view)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    std::string said;
    try {
      // The job runs on a machine of its own over the same home; the
      // menus hold none of the view's files open here.
      PackHost pack(host.drives().home());
      const RebuildResult r = rebuild_job(pack, view);
      said = "REBUILT B:" + view + ": " + std::to_string(r.records) + " RECORDS";
    } catch (const std::exception& e) {
      said = std::string("NOT REBUILT: ") + e.what();
    }
    for (char& c : said)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (static_cast<int>(said.size()) > st.win_width - 28) said.resize(static_cast<std::size_t>(st.win_width - 28));
    show_message(host, said);
  }
}

class Pack : public Program {
 public:
  void run(Host& host) override {
    CommonState& st = host.state();
    const ProgramStart start = start_program(st);
    if (!start.fresh) {
      // The output kinds of ZELASK's output menu that are still to come.
      show_message(host, st.out_kind == kMoveCopy ? "MOVE/COPY IS NOT AVAILABLE YET"
                                                  : "DATA EXTRACT IS NOT AVAILABLE YET");
      st.state_code = kFromAsk;
      host.start(st.pgm_path + "ZELHUB");
    }
    st.state_code = 0;
    rebuild_dialog(host);
    st.state_code = -1;
    host.start(st.pgm_path + "ZELTOOLS");
  }
};

}  // namespace

std::unique_ptr<Program> make_pack() { return std::make_unique<Pack>(); }

}  // namespace zel
