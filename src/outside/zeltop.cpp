#include "outside/zeltop.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "outside/config_reader.h"
#include "outside/jobs/zeljobs.h"
#include "outside/menu_items.h"
#include "outside/password_prompt.h"
#include "shared/screen/help_viewer.h"
#include "shared/screen/line_editor.h"
#include "shared/state/screen_frame.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

std::string read_home_file(const fs::path& home, const char* name) {
  std::ifstream in(home / name, std::ios::binary);
  if (!in) config_fail(name, 0, "cannot read " + (home / name).string());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What a choice of the top menu starts: the program, its state code, and
// the run options ZELHUB reads (single-file report, activity).
struct TopChoice {
  const char* text;
  const char* program;
  std::int16_t state_code;
  std::int16_t single_file;  // run_options(1)
  std::int16_t activity;     // run_options(9)
};

// Code 200 makes ZELHUB choose a view afresh; 1 opens ZELORDER's help menu;
// -1 starts a program at its beginning. Both reports set the single-file
// report mark, which sends ZELHUB from the opened view straight on to the
// report dialogs of ZELASK; the ad hoc report also names its activity (12),
// so that the view is chosen from the selection menu of report views. The
// report procedures carry the mark too: only with it does ZELHUB offer the
// menu of the access name's procedures (activity 13), and a procedure of
// the report phase chosen there goes on to ZELJOBS.
constexpr std::array<TopChoice, 7> kChoices = {{
    {"1. DATA ENTRY & AD_HOC REPORT      ", "ZELHUB", 200, 0, 0},
    {"2. DATA ENTRY                      ", "ZELHUB", 200, 0, 11},
    {"3. AD_HOC REPORT                   ", "ZELHUB", 200, 1, 12},
    {"4. REPORT PROCEDURES               ", "ZELHUB", 200, 1, 13},
    {"5. SINGLE FILE REPORT              ", "ZELHUB", 200, 1, 0},
    {"6. HELP MENU                       ", "ZELORDER", 1, 0, 0},
    {"7. UTILITIES                       ", "ZELTOOLS", -1, 0, 0},
}};
constexpr const char* kEndText = "8. END                             ";
constexpr int kAccessWidth = 4;
constexpr const char* kHelpTopic = "0.00.1";  // the contents of the help pages
constexpr int kOneKeyHelp = 8;                // F4 as the one-key answer reports it
constexpr int kBoxTop = 7;
constexpr int kOptionRow = kBoxTop + 11;  // one blank row below the box


int centred(const CommonState& st, std::size_t width) {
  return std::max(1, (st.scr_width - static_cast<int>(width)) / 2 + 1);
}

void show_heading(Host& host, const std::string& heading) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  draw_frame(host);
  scr.put(st.title_row, st.win_col, " ZEL ", Colour{0, 7});
  if (!st.start_access.empty()) {
    std::string who = "ACCESS NAME: " + st.start_access + " ";
    scr.put(st.title_row, st.win_col + st.win_width - static_cast<int>(who.size()), who, Colour{0, 7});
  }
  scr.put(kBoxTop - 2, centred(st, heading.size()), heading, Colour{9, 0});
}

void show_welcome(Host& host) {
  const CommonState& st = host.state();
  show_heading(host, " WELCOME TO ZEL ");
  host.screen().put(st.msg_row - 1, st.win_col, "PRESS  F3  Key TO EXIT", Colour{0, 7});
}

class ZelTop : public Program {
 public:
  void run(Host& host) override {
    CommonState& st = host.state();
    if (!common_state_filled(st)) {
      fill_common_state(host);
      ask_access_name(host);
      ask_login_password(host, [](Host& h) { show_welcome(h); });
    }
    for (;;) {
      show_menu_box(host);
      int choice = read_choice(host);
      if (choice == 0) continue;  // after help or the note pad
      if (choice == 8) host.end(0);
      start_choice(host, kChoices[static_cast<std::size_t>(choice - 1)]);
    }
  }

 private:
  // "ENTER ACCESS NAME =>" until a name is typed; F1 to F3 leave zel.
  static void ask_access_name(Host& host) {
    CommonState& st = host.state();
    Screen& scr = host.screen();
    show_welcome(host);
    for (;;) {
      clear_message_area(host);
      scr.set_colour(15, 0);
      scr.locate(st.msg_row, st.win_col + 8);
      scr.print("ENTER ACCESS NAME =>");
      const int first = scr.col();
      std::string buffer(kAccessWidth, '_');
      scr.print(buffer);
      scr.locate(st.msg_row, first);
      st.state_code = 0;  // the line editor's normal mode
      int key = line_edit(host, buffer, first, first + kAccessWidth - 1);
      scr.set_colour(7, 0);
      if (key == key_code::kF1 || key == key_code::kF2 || key == key_code::kF3) host.end(0);
      if ((key == key_code::kHelp && st.help_available > 0) || key == key_code::kNotePad) {
        if (key == key_code::kHelp) show_help(host, kHelpTopic);
        else note_pad(host, key_code::kNotePad);
        show_welcome(host);
        continue;
      }
      if (key != key_code::kEnter && key != key_code::kOrdinary) continue;
      std::size_t used = buffer.find_last_not_of("_ ");
      if (used == std::string::npos) continue;
      std::string name = prepare_for_storage(st, buffer.substr(0, used + 1));
      for (char& c : name)
        if (c == '_') c = ' ';
      name.resize(kAccessWidth, ' ');
      st.start_access = name;
      st.access_name = name;
      return;
    }
  }

  static void show_menu_box(Host& host) {
    CommonState& st = host.state();
    Screen& scr = host.screen();
    show_heading(host, " TOP MENU ");
    const int inner = static_cast<int>(std::string(kEndText).size());
    const int col = centred(st, static_cast<std::size_t>(inner + 2));
    const Colour box = st.monochrome() ? Colour{15, 0} : Colour{15, 1};
    scr.put(kBoxTop, col, st.frm_tl + frame_line(st, inner) + st.frm_tr, box);
    int row = kBoxTop + 1;
    for (const TopChoice& c : kChoices) scr.put(row++, col, st.frm_v + c.text + st.frm_v, box);
    scr.put(row++, col, st.frm_v + kEndText + st.frm_v, box);
    scr.put(row, col, st.frm_bl + frame_line(st, inner) + st.frm_br, box);
    scr.set_colour(15, 0);
    scr.locate(kOptionRow, col);
    scr.print("OPTION =>");
    scr.set_colour(7, 0);
  }

  // One key: a digit 1 to 8; 0 after help (F4) or the note pad, which
  // leave the menu to be drawn again; anything else asks again.
  static int read_choice(Host& host) {
    Screen& scr = host.screen();
    const int row = kOptionRow;
    const int col = scr.col();
    for (;;) {
      scr.put(row, col, "_", Colour{15, 0});
      scr.locate(row, col);
      KeyAnswer a = get_key(host);
      if (a.key_code == kOneKeyHelp && host.state().help_available > 0) {
        show_help(host, kHelpTopic);
        return 0;
      }
      if (a.key_code == key_code::kNotePad) {
        note_pad(host, key_code::kNotePad);
        return 0;
      }
      if (a.key_code == key_code::kOrdinary && a.ch >= '1' && a.ch <= '8') return a.ch - '0';
    }
  }

  static void start_choice(Host& host, const TopChoice& c) {
    CommonState& st = host.state();
    st.run_options(1) = c.single_file;
    st.run_options(7) = 0;
    st.run_options(9) = c.activity;
    st.run_options(kJobsStepOption) = 0;  // no step of ZELJOBS is out any more
    st.return_code = 0;
    st.run_mode = 0;
    st.state_code = c.state_code;
    host.start(st.pgm_path + c.program);
  }
};

}  // namespace

bool common_state_filled(const CommonState& state) { return state.text_table.upper(1) > 0; }

void fill_common_state(Host& host) {
  const fs::path home = host.drives().home();
  CommonState& st = host.state();
  Configuration config = read_configuration(read_home_file(home, "zel.cfg"), "zel.cfg", st);
  for (const DriveSetting& d : config.drives) {
    fs::path dir = d.dir;
    host.drives().map(d.letter, dir.is_absolute() ? dir : home / dir);
  }
  for (const PrinterSetting& p : config.printers) host.printers().route(p.device, p.route);
  host.files().set_sync_level(config.sync);
  read_menu_items(read_home_file(home, "menu-items.txt"), "menu-items.txt", st);
  // The topic index comes from the help file; without one there is no help.
  if (st.help_available > 0 && load_help_topics(host) == 0) st.help_available = 0;
  st.state_code = 0;
  st.width_factor = 1.0f;
}

std::unique_ptr<Program> make_zeltop() { return std::make_unique<ZelTop>(); }

}  // namespace zel
