#include "outside/pack/zelpack.h"

#include <string>
#include <vector>

#include "outside/pack/data_extract.h"
#include "outside/pack/move_copy.h"
#include "outside/pack/pack_host.h"
#include "outside/pack/pack_jobs.h"
#include "outside/pack/record_selection.h"
#include "outside/tools/tool_prompts.h"
#include "shared/forms/report_settings.h"
#include "shared/state/common_state.h"
#include "shared/views/index_update.h"
#include "shared/state/program_start.h"
#include "shared/views/screen_file.h"
#include "shared/state/screen_frame.h"
#include "shared/screen/view_display.h"
#include "shared/views/view_files.h"

namespace zel {
namespace {

constexpr const char* kTopic = "7.04";
constexpr const char* kExtractTopic = "7.03";
constexpr int kExtract = 1;  // the utility kind ZELASK reads from the scratch field
constexpr int kMoveCopy = 5;
// ZELASK's item 20 or 67 hands over with 103: the job is to run. State 30
// (ZELASK or ZELORDER left without it) leads to the menu.
constexpr int kRun = 103;

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

void title(Host& host, const std::string& text) {
  const CommonState& st = host.state();
  Screen& scr = host.screen();
  draw_frame(host);
  scr.put(st.title_row, 1, std::string(static_cast<std::size_t>(st.scr_width), ' '), Colour{0, 7});
  scr.put(st.title_row, st.win_col, text, Colour{0, 7});
}

void draw_menu(Host& host) {
  const CommonState& st = host.state();
  Screen& scr = host.screen();
  title(host, " ZEL UTILITIES: A VIEW'S FILES AND RECORDS ");
  const std::vector<std::string> items = {"1. REBUILD A VIEW'S FILES         ", "2. DATA EXTRACT                   ",
                                          "3. MOVE/COPY RECORDS              ", "4. BACK TO THE UTILITIES MENU     "};
  const int inner = static_cast<int>(items[0].size());
  const int col = (st.scr_width - inner - 2) / 2 + 1;
  const Colour box = st.monochrome() ? Colour{15, 0} : Colour{15, 1};
  std::string h;
  for (int i = 0; i < inner; ++i) h += st.frm_h;
  int row = 8;
  scr.put(row++, col, st.frm_tl + h + st.frm_tr, box);
  for (const std::string& item : items) scr.put(row++, col, st.frm_v + item + st.frm_v, box);
  scr.put(row, col, st.frm_bl + h + st.frm_br, box);
  scr.put(st.msg_row - 1, st.win_col + 1, " F3 = BACK   F4 = HELP ", Colour{0, 7});
}

void draw_rebuild(Host& host) {
  const CommonState& st = host.state();
  Screen& scr = host.screen();
  title(host, " ZEL UTILITIES: REBUILD A VIEW'S FILES ");
  scr.put(8, st.win_col + 2, "The index and the control file of the view are built again from its", Colour{7, 0});
  scr.put(9, st.win_col + 2, "data file: every record keeps its place, the log begins afresh.", Colour{7, 0});
  scr.put(10, st.win_col + 2, "Use it after message 55 or for a view refused as damaged (06, 63).", Colour{7, 0});
  scr.put(st.msg_row - 1, st.win_col + 1, " F3 = BACK   F4 = HELP ", Colour{0, 7});
}

void draw_utility(Host& host) {
  const CommonState& st = host.state();
  Screen& scr = host.screen();
  const bool move = st.out_kind == kMoveCopy;
  title(host, move ? " ZEL UTILITIES: MOVE/COPY RECORDS " : " ZEL UTILITIES: DATA EXTRACT ");
  const std::vector<std::string> lines =
      move ? std::vector<std::string>{"The records you choose are added to another view whose fields have the",
                                      "same labels, through that view's field checks. You choose the fields,",
                                      "the query and the order next, then M-MOVE/COPY in the output menu."}
           : std::vector<std::string>{"The fields and records you choose are written to a new view, or to a",
                                      "file of the home: NAME.CSV (comma-separated) or NAME.TXT (fixed width).",
                                      "You choose the fields, the query and the order next, then X-DATA EXTRACT."};
  int row = 8;
  for (const std::string& l : lines) scr.put(row++, st.win_col + 2, l, Colour{7, 0});
  scr.put(st.msg_row - 1, st.win_col + 1, " F3 = BACK   F4 = HELP ", Colour{0, 7});
}

void say(Host& host, std::string text) {
  const CommonState& st = host.state();
  text = upper(std::move(text));
  // Up to two rows of the message area, with the pause after it.
  const int room = 2 * st.scr_width - st.win_col - 27;
  if (static_cast<int>(text.size()) > room) text.resize(static_cast<std::size_t>(room));
  show_message(host, text);
}

// Asks for view names until F1 to F3 and rebuilds each one.
void rebuild_dialog(Host& host) {
  for (;;) {
    draw_rebuild(host);
    const ToolAnswer a = ask_text(host, "VIEW TO REBUILD =>", 8, "", kTopic, draw_rebuild);
    if (a.cancelled()) return;
    if (a.text.empty()) continue;
    const std::string view = upper(a.text);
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
    say(host, said);
  }
}

// The job's machine over the same home, holding the menus' common state.
std::unique_ptr<PackHost> job_machine(Host& host) {
  auto pack = std::make_unique<PackHost>(host.drives().home());
  pack->state() = host.state();
  return pack;
}

std::string open_view_name(const CommonState& st) { return without_extension(st.scr_name).substr(2); }

// Asks for the view of an extract or a move/copy, opens it as ZELHUB does
// before a report, with nothing chosen yet, and hands it to ZELASK's
// output menu with the utility kind in the scratch field.
void choose_view(Host& host, int kind) {
  CommonState& st = host.state();
  st.out_kind = static_cast<std::int16_t>(kind);
  for (;;) {
    draw_utility(host);
    const ToolAnswer a = ask_text(host, "VIEW TO TAKE THE RECORDS FROM =>", 8, "", kExtractTopic, draw_utility);
    if (a.cancelled()) return;
    if (a.text.empty()) continue;
    const std::string view = upper(a.text);
    std::unique_ptr<PackHost> pack;
    try {
      pack = job_machine(host);
      std::vector<std::string> notes;
      const std::string right = access_right(host, view);
      if (right.empty() || right == "PC") throw JobError("128- CANNOT PROCESS REQUEST WITH CURRENT ACCESS NAME");
      refuse_alternate(host, view);
      open_view(*pack, view, notes);
      pack->state().access_mode = right;
      if (pack->state().next_id <= 1) throw JobError("414-" + view + " HOLDS NO RECORDS");
    } catch (const std::exception& e) {
      say(host, e.what());
      continue;
    }
    host.files().close_all();
    st = pack->state();
    pack.reset();
    // As the view's menu leaves the state before a report.
    clear_report_settings(st);
    st.field_attr(attr::kStmtKind, st.max_fields + 1) = static_cast<std::int16_t>(kind);
    st.options_shown = 0;
    st.multi_flag = 0;
    st.access_name = st.start_access;
    st.saved_scr_name = st.scr_name;
    st.master_scr_name = st.scr_name;
    st.title = kind == kMoveCopy ? " *** MOVE/COPY *** " : " *** DATA EXTRACT *** ";
    st.run_options(1) = 0;
    st.run_options(7) = 0;
    // The view's files on their slots, as ZELHUB leaves them for ZELASK.
    ViewFiles files(host);
    settle_log(host);
    if (files.open_log() == FileError::none) note_log_owner(host);
    files.open_index();
    files.read_group_table();
    files.open_data();
    st.return_code = 2;
    st.run_mode = 0;
    st.state_code = 0;
    host.start(st.pgm_path + "ZELASK");
  }
}

// The records that a move/copy refused, a screen at a time.
void list_refusals(Host& host, const std::vector<std::string>& lines) {
  const CommonState& st = host.state();
  const int first = 3, last = st.msg_row - 3;
  for (std::size_t at = 0; at < lines.size();) {
    title(host, " RECORDS NOT MOVED OR COPIED ");
    for (int row = first; row <= last && at < lines.size(); ++row, ++at) {
      std::string l = lines[at];
      if (static_cast<int>(l.size()) > st.win_width - 2) l.resize(static_cast<std::size_t>(st.win_width - 2));
      host.screen().put(row, st.win_col + 1, l, Colour{7, 0});
    }
    say(host, std::to_string(lines.size()) + " RECORDS WERE REFUSED");
  }
}

// ZELASK's item 20 or 67: the destination asked for, then the job run on
// the selection in the common state.
void run_utility(Host& host) {
  CommonState& st = host.state();
  const std::string view = open_view_name(st);
  const bool move_copy = st.out_kind == kMoveCopy;
  for (;;) {
    draw_utility(host);
    ExtractDestination to;
    bool move = false;
    if (move_copy) {
      const ToolAnswer a = ask_text(host, "MOVE OR COPY THE RECORDS TO VIEW =>", 8, "", kExtractTopic, draw_utility);
      if (a.cancelled()) return;
      if (a.text.empty()) continue;
      to.name = upper(a.text);
      const ToolAnswer m = ask_text(host, "M = MOVE, C = COPY =>", 1, "C", kExtractTopic, draw_utility);
      if (m.cancelled()) continue;
      if (m.text != "M" && m.text != "C") continue;
      move = m.text == "M";
    } else {
      const ToolAnswer a = ask_text(host, "EXTRACT TO (VIEW, NAME.CSV OR NAME.TXT) =>", 30, "", kExtractTopic, draw_utility);
      if (a.cancelled()) return;
      if (a.text.empty()) continue;
      if (const auto why = parse_destination(a.text, to)) {
        say(host, *why);
        continue;
      }
    }
    try {
      const std::unique_ptr<PackHost> pack = job_machine(host);
      std::vector<std::string> notes;
      open_view(*pack, view, notes);
      // The selection is ZELASK's: the query and the fields as it left them.
      CommonState& js = pack->state();
      for (int f = 1; f <= js.field_count; ++f) {
        js.field_selected(f) = st.field_selected(f);
        js.field_width(f) = st.field_width(f);
      }
      const std::vector<SelectedRecord> records = select_records(*pack);
      const std::vector<int> fields = output_fields(js);
      if (!move_copy) {
        const long n = extract_records(*pack, records, fields, to);
        say(host, std::to_string(n) + " RECORDS EXTRACTED TO " + to.name);
        return;
      }
      const MoveCopyResult r = move_copy_job(*pack, view, records, fields, to.name, move);
      if (!r.rejected.empty()) list_refusals(host, r.rejected);
      say(host, std::to_string(r.added) + " OF " + std::to_string(r.selected) + (move ? " RECORDS MOVED TO " : " RECORDS COPIED TO ") + to.name);
      return;
    } catch (const std::exception& e) {
      say(host, e.what());
    }
  }
}

class Pack : public Program {
 public:
  void run(Host& host) override {
    CommonState& st = host.state();
    const ProgramStart start = start_program(st);
    if (!start.fresh) {
      // ZELASK and ZELORDER closed every file before they came here.
      host.files().close_all();
      if (st.state_code == kRun) run_utility(host);
    }
    st.state_code = 0;
    st.out_kind = 0;
    for (;;) {
      draw_menu(host);
      const ToolAnswer a = ask_text(host, "OPTION =>", 1, "", kTopic, draw_menu);
      if (a.cancelled() || a.text == "4") break;
      if (a.text == "1") rebuild_dialog(host);
      else if (a.text == "2") choose_view(host, kExtract);
      else if (a.text == "3") choose_view(host, kMoveCopy);
      st.out_kind = 0;
    }
    st.state_code = -1;
    host.start(st.pgm_path + "ZELTOOLS");
  }
};

}  // namespace

std::unique_ptr<Program> make_pack() { return std::make_unique<Pack>(); }

}  // namespace zel
