// The help menu of the top menu: the tutorial, the user's master data and
// the operating procedure, each shown record by record on the full screen
// with its own layout.

#include "order/browser_text.h"
#include "order/order_program.h"
#include "shared/screen/help_viewer.h"
#include "shared/screen/line_editor.h"
#include "shared/screen/menu.h"
#include "shared/state/screen_frame.h"
#include "shared/views/view_files.h"

namespace zel {
namespace {

constexpr int kHeadRow = 7;
constexpr int kBoxCol = 26;
// The order matters more than the numbers: page_through acts on the position chosen, 1 for the
// next record, 2 for the one before, 3 for the key search and 4 to leave.
constexpr int kPageMenu[] = {60, 61, 34, 76};
constexpr int kAnswerF4 = 8;  // F4 as the one-key answer reports it

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

// Runs until leave_help hands over. The inner loop waits for a usable answer; a break with nothing
// chosen makes the outer loop draw the box again.
void Order::help_menu() {
  CommonState& st = *st_;
  // The copy must be taken before a file is opened, because OtherFile::open writes the names,
  // fields and lengths of the browsed file into the common state.
  saved_ = std::make_unique<CommonState>(st);
  other_ = std::make_unique<OtherFile>(*host_);
  // These two slots are the ones OtherFile uses for its data and index files.
  host_->files().close(view_slot::kControl);
  host_->files().close(view_slot::kSecondary);
  for (;;) {
    draw_help_box();
    Screen& scr = host_->screen();
    const int row = scr.row();
    const int col = scr.col();
    FileChoice choice;
    bool chosen = false;
    while (!chosen) {
      scr.locate(row, col);
      const KeyAnswer a = get_key(*host_);
      if (a.key_code == key_code::kF3 || (a.key_code == key_code::kOrdinary && a.ch == '4')) leave_help();
      if (a.key_code == key_code::kF2) break;
      if (a.key_code == kAnswerF4) {
        if (st.help_available > 0) show_help(*host_, "5.01");
        break;
      }
      if (a.key_code == key_code::kNotePad) {
        note_pad(*host_, key_code::kNotePad);
        break;
      }
      // Other special keys are passed over without redrawing; the answer is awaited at the same
      // place.
      if (a.key_code != key_code::kOrdinary) continue;
      if (a.ch == '1' || a.ch == '3') {
        choice = FileChoice{browser::help_screen_name(st, a.ch == '1' ? "HELPUSER" : "PROCUSER"), "", "", 0};
        chosen = true;
      } else if (a.ch == '2') {
        // choose_file offers files by access name, so the one from the start is put back before
        // the choice.
        st.access_name = st.start_access;
        draw_frame(*host_);
        int key = 0;
        chosen = choose_file(choice, key);
        if (!chosen) break;
      }
    }
    if (!chosen || !other_->open(choice)) continue;
    page_through();
  }
}

// Leaves the cursor behind "OPTION =>", where help_menu picks up the row and column for the
// answer.
void Order::draw_help_box() {
  CommonState& st = *st_;
  Screen& scr = host_->screen();
  draw_frame(*host_);
  scr.put(kHeadRow, 33, " HELP MENU ", Colour{9, 0});
  const Colour box = st.monochrome() ? Colour{15, 0} : Colour{15, 3};
  const std::string line = repeat("\xc4", 26);
  // The box takes rows 8 to 13: the top line, four options and the bottom line. The prompt
  // therefore lands on row 14. Each option text has 26 characters to match the line.
  int row = kHeadRow + 1;
  scr.put(row++, kBoxCol, "\xda" + line + "\xbf", box);
  for (const char* text : {"1. TUTORIAL               ", "2. VIEW DATA (MASTER FILE)", "3. OPERATING PROCEDURE    ",
                           "4. END                    "})
    scr.put(row++, kBoxCol, "\xb3" + std::string(text) + "\xb3", box);
  scr.put(row++, kBoxCol, "\xc0" + line + "\xd9", box);
  scr.set_colour(15, 0);
  scr.locate(row, 18);
  scr.print("OPTION =>");
  scr.set_colour(7, 0);
}

// Steps 3 and 4: the first record on the full screen, then the viewer menu
// until the file is closed.
void Order::page_through() {
  CommonState& st = *st_;
  shown_ = 0;
  if (other_->read(1) != OtherFile::Read::record) {
    other_->close();
    return;
  }
  shown_ = 1;
  show_record(true);
  for (;;) {
    int i = 0;
    for (int item : kPageMenu) st.menu_items(++i) = static_cast<std::int16_t>(item);
    const MenuShown shown = show_menu(*host_, 4, 0);
    st.state_code = 0;
    const MenuChoice mc = read_menu_choice(*host_, shown, 4);
    const int k = mc.key_code;
    // shown_ moves only after a successful read, so a failed one leaves the position and the
    // record on the screen as they were.
    auto show_at = [&](int position) {
      if (other_->read(position) != OtherFile::Read::record) return false;
      shown_ = position;
      show_record(true);
      return true;
    };
    if (k == key_code::kF3) {
      other_->close();
      leave_help();
    }
    if (k == key_code::kF2 || mc.position == 4) {
      other_->close();
      return;
    }
    if (k == key_code::kF1) {
      show_at(1);
      continue;
    }
    if (k == key_code::kHelp) {
      if (st.help_available > 0) {
        show_help(*host_, "5.01");
        show_record(true);
      }
      continue;
    }
    if (k == key_code::kNotePad) {
      note_pad(*host_, key_code::kNotePad);
      continue;
    }
    // Stepping on from the last record wraps to the first: with 5 records, position 6 cannot be
    // read and 1 is shown. Stepping back stops at the first record.
    if (mc.position == 1 && !show_at(shown_ + 1)) show_at(1);
    if (mc.position == 2 && shown_ > 1) show_at(shown_ - 1);
    if (mc.position == 3) key_search("5.01.2", true);
  }
}

// The state code is set after the view state is restored, since the restore would otherwise bring
// back the saved one.
void Order::leave_help() {
  CommonState& st = *st_;
  if (other_) other_->close();
  restore_view_state();
  st.state_code = 1;
  start("ZELTOP");
}

}  // namespace zel
