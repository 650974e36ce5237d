// The entry menu: the status line, the loop that reads a choice and runs
// its operation, the cancel menu, and the hand-overs to ZELASK, ZELORDER
// and ZELHUB.

#include <array>
#include <string>

#include "entry/entry_session.h"
#include "shared/screen/help_viewer.h"
#include "shared/screen/line_editor.h"
#include "shared/state/screen_frame.h"
#include "shared/screen/view_display.h"

namespace zel {
namespace {

// The items of the entry menu and of the cancel menu, in menu order.
constexpr std::array<int, 13> kEntryMenu = {8, 41, 40, 16, 23, 14, 31, 36, 34, 12, 30, 11, 76};
constexpr std::array<int, 7> kCancelMenu = {22, 35, 10, 33, 39, 43, 78};

namespace choice {
// These are one-based positions in kEntryMenu, so the two must change together: kFind is 2 and
// stands for kEntryMenu[1], item 41.
constexpr int kAddMany = 1;
constexpr int kFind = 2;
constexpr int kUpdate = 3;
constexpr int kCopy = 4;
constexpr int kAddOne = 5;
constexpr int kDelete = 6;
constexpr int kNext = 7;
constexpr int kRepeat = 8;
constexpr int kAsk = 9;
constexpr int kCancel = 10;
constexpr int kOutput = 11;
constexpr int kBrowseFile = 12;
constexpr int kEnd = 13;
}  // namespace choice

constexpr Colour kBar{0, 7};

// Puts the items into the shared menu_items and returns how many of them have "Y" in column 3 of
// the text table. Entries past N keep their old content: after the 7 items of the cancel menu,
// entries 8 to 13 still belong to the entry menu. Callers therefore pass the item count on to
// show_menu and read_menu_choice.
template <std::size_t N>
int set_menu(CommonState& st, const std::array<int, N>& items) {
  int enabled = 0;
  for (std::size_t i = 0; i < N; ++i) {
    st.menu_items(static_cast<int>(i) + 1) = static_cast<std::int16_t>(items[i]);
    if (st.text_table(3, items[i]) == "Y") ++enabled;
  }
  return enabled;
}

// The choices that work on the shown record; menu_loop turns them into a find when no record is
// shown.
bool needs_record(int c) {
  return c == choice::kUpdate || c == choice::kCopy || c == choice::kDelete || c == choice::kRepeat;
}

}  // namespace

void EntrySession::write_status_line() {
  Screen& scr = host.screen();
  const int row = st.msg_row - 1;
  // Drawn whole: a refused add leaves a bar of blanks between its parts.
  clear_status_line();
  // Both texts are 28 characters wide, 16 plus 12 blanks for the query notice, so either one fills
  // the same part of the bar.
  scr.put(row, st.win_col, st.query.empty() ? frame_line(st, 28) : " QUERY IS ACTIVE" + std::string(12, ' '), kBar);
  scr.put(row, 63, st.fields_selected == 1 ? " FIELDS SELECTED " : frame_line(st, 17), kBar);
  const bool rights = st.access_mode == "UP" || st.access_mode == "AL";
  scr.put(row, 33, rights ? " UPDATE & BROWSE " : "   BROWSE ONLY   ", kBar);
  // Must come after the rights text, which it replaces: its 20 characters cover columns 32 to 51,
  // and the rights text takes columns 33 to 49.
  if (st.sort_key_len > 0) scr.put(row, 32, "   SORT IS ACTIVE   ", kBar);
  scr.set_colour(7, 0);
  scr.locate(st.msg_row + 2, st.win_col);
}

void EntrySession::clear_status_line() {
  host.screen().put(st.msg_row - 1, st.win_col, frame_line(st, st.win_width), kBar);
}

void EntrySession::blank_status_bar() {
  host.screen().put(st.msg_row - 1, st.win_col, std::string(static_cast<std::size_t>(st.win_width), ' '), kBar);
}

void EntrySession::status_text(std::string_view text) { host.screen().put(st.msg_row - 1, st.win_col, text, kBar); }

void EntrySession::blank_title_row() {
  host.screen().put(st.title_row, 1, std::string(static_cast<std::size_t>(st.scr_width), ' '), Colour{7, 0});
}

void EntrySession::echo_choice(int item) {
  host.screen().put(menu.row, menu.col, " " + st.text_table(1, item), Colour{15, 6});
}

void EntrySession::redraw() {
  if (st.record_shown == 1)
    display_record(host);
  else
    draw_empty_form(host, adding == 1);
}

// Pass false when the form or record is already on the screen. The outer loop draws the status
// line and menu; the inner loop reads choices under that same menu. A break outside the switch
// goes back to the outer loop, while inside the switch the value of again decides.
void EntrySession::menu_loop(bool redraw_first) {
  if (redraw_first) redraw();
  for (;;) {
    // Step 1: the status line and the menu.
    write_status_line();
    if (set_menu(st, kEntryMenu) == 0) end();
    menu = show_menu(host, static_cast<int>(kEntryMenu.size()), 0);
    for (bool again = true; again;) {
      // Step 2: the operation starts afresh.
      st.return_code = 0;
      // A finished operation can leave these set, and enter_record and keep_value act on
      // update_mode and rebuild_entry, so a leftover value would make an add behave as an update.
      assign_mode = 2;
      adding = 0;
      upd.update_mode = 0;
      upd.rebuild_entry = 0;
      upd.keep_id = 0;
      upd.top_freed = 0;
      reached = 0;
      first_enterable = 0;
      if (st.dat_rec.empty()) st.dat_rec.assign(static_cast<std::size_t>(std::max<int>(st.dat_reclen, 0)), ' ');

      // Step 3: the choice.
      set_menu(st, kEntryMenu);
      const MenuChoice mc = read_menu_choice(host, menu, static_cast<int>(kEntryMenu.size()));
      key_code = mc.key_code;
      if (key_code == key_code::kF1) {
        st.record_shown = 0;
        draw_empty_form(host, false);
        break;
      }
      if (key_code == key_code::kF2 || key_code == key_code::kF3) end();
      if (key_code == key_code::kHelp) {
        if (st.help_available > 0) {
          show_help(host, "2.02.1");
          redraw();
        }
        break;
      }
      if (key_code == key_code::kNotePad) {
        note_pad(host, key_code::kNotePad);
        break;
      }
      int c = mc.position;
      if (c == 0) continue;
      if (st.access_mode == "BR" && (c == choice::kUpdate || c == choice::kDelete || c == choice::kRepeat)) continue;
      // next_id is 1 while no record has been added. This test comes before the switch to kFind
      // below, so an empty file gives the note instead of a key prompt.
      if (st.next_id == 1 && c != choice::kAddMany && c != choice::kAddOne && c != choice::kBrowseFile &&
          c != choice::kEnd) {
        blank_title_row();
        clear_message_area(host);
        host.screen().print("NOTE: DATA FILE IS EMPTY");
        pause(host);
        break;
      }
      // Done before item is looked up, so the echoed text is that of the find: choice 3 with no
      // record shown becomes 2, and item becomes 41 instead of 40. The user then has to choose the
      // update again on the record found.
      if (needs_record(c) && st.record_shown != 1) c = choice::kFind;
      menu_choice = c;
      const int item = kEntryMenu[static_cast<std::size_t>(c - 1)];

      switch (c) {
        // The operations return true to have the menu drawn again and false to have just the
        // choice read again, hence the negation.
        case choice::kAddMany: again = !add_records(item, true); break;
        case choice::kAddOne: again = !add_records(item, false); break;
        case choice::kFind: find_by_key(item); again = false; break;
        case choice::kUpdate: again = !update_record(item); break;
        case choice::kCopy: again = !copy_record(item); break;
        case choice::kDelete: again = !delete_record(item); break;
        case choice::kRepeat: again = !repeat_update(item); break;
        case choice::kNext: {
          if (st.record_shown == 1) clear_status_line();
          echo_choice(item);
          const SearchEnd e = next_record();
          if (e == SearchEnd::found) {
            show_found_record();
          } else {
            // A search broken off by a key ends here too, not just one that finds nothing; in both
            // cases the old record no longer counts as shown.
            st.record_shown = 0;
            draw_empty_form(host, false);
          }
          again = false;
          break;
        }
        case choice::kAsk:
          clear_status_line();
          echo_choice(item);
          blank_title_row();
          write_status_line();
          host.screen().set_colour(7, 0);
          // host.start does not return, so this case needs no break; the same holds for the
          // output, file browser and end cases.
          host.start(st.pgm_path + "ZELASK");
        case choice::kCancel: cancel_menu(item); again = false; break;
        case choice::kOutput:
          st.state_code = 118;
          host.start(st.pgm_path + "ZELORDER");
        case choice::kBrowseFile: leave_for_file_browser();
        case choice::kEnd: end();
        default: break;
      }
    }
  }
}

void EntrySession::leave_for_file_browser() {
  blank_title_row();
  // The index group in memory and the control file go to disk before the
  // files are closed; whatever the rights, no group counts as loaded once
  // slot 1 is closed, so that the next program reads its groups afresh.
  if (st.access_mode != "BR" && st.group_dirty == 1 && st.loaded_group != 0) files.write_back_group();
  if (st.loaded_group != -1) st.loaded_group = 0;
  if (st.ctl_dirty == 1) files.write_control_file();
  st.state_code = 109;
  host.files().close(view_slot::kIndex);
  host.files().close(view_slot::kData);
  host.start(st.pgm_path + "ZELORDER");
}

// Stays in its own menu after each cancellation, so several settings can be dropped in one visit.
// It overwrites menu, the answer position the entry menu uses as well, so the caller must show the
// entry menu again afterwards.
void EntrySession::cancel_menu(int item) {
  const auto head_line = [&] {
    clear_status_line();
    clear_message_area(host);
    status_text(frame_line(st, st.win_width));
    host.screen().put(st.msg_row - 1, st.win_col + 33, st.text_table(2, item), kBar);
  };
  head_line();
  // With no item enabled there is nothing to choose, and control goes straight back to the entry
  // menu.
  if (set_menu(st, kCancelMenu) == 0) return;
  menu = show_menu(host, static_cast<int>(kCancelMenu.size()), 0);
  for (;;) {
    set_menu(st, kCancelMenu);
    const MenuChoice mc = read_menu_choice(host, menu, static_cast<int>(kCancelMenu.size()));
    key_code = mc.key_code;
    if (key_code == key_code::kHelp || key_code == key_code::kNotePad) {
      if (key_code == key_code::kNotePad)
        note_pad(host, key_code::kNotePad);
      else if (st.help_available > 0)
        show_help(host, "2.02.3");
      // Help and the note pad draw over the form, so the form, the heading and the menu are all
      // put back before the next choice is read.
      redraw();
      head_line();
      menu = show_menu(host, static_cast<int>(kCancelMenu.size()), 0);
      continue;
    }
    if (key_code == key_code::kF1) {
      st.record_shown = 0;
      draw_empty_form(host, false);
      return;
    }
    if (key_code == key_code::kF2 || key_code == key_code::kF3) end();
    const int c = mc.position;
    if (c == 0) continue;
    const int chosen = kCancelMenu[static_cast<std::size_t>(c - 1)];
    echo_choice(chosen);
    // The cases are positions in kCancelMenu, so reordering that array changes what each case
    // cancels.
    switch (c) {
      case 1:
        // Clears the selection of all fields, so it has to run before the loop that selects the
        // stored ones again; the other way round, no field would stay selected.
        show_field_numbers(1, st.field_count);
        st.fields_selected = 0;
        for (int f = 1; f <= st.field_count; ++f) {
          if (field_len(f) > 0 && st.field_attr(attr::kRecordPos, f) > -1 &&
              !(st.screen_kind > 0 && st.field_attr(attr::kKind, f) == 3))
            st.field_selected(f) = 1;
        }
        break;
      case 2:
        // Dropping the sort takes its breaks along and zeroes the whole specification, not just
        // the key length that the status line tests.
        st.sort_key_len = 0;
        st.break_count = 0;
        st.sort_done = 0;
        for (int i = 1; i <= st.sort_spec.upper(0); ++i)
          for (int k = 1; k <= st.sort_spec.upper(1); ++k) st.sort_spec(i, k) = 0;
        break;
      case 3: st.break_count = 0; break;
      case 4:
        st.query.clear();
        // The sort specification stays, unlike in the case above, but the sort no longer counts as
        // done once the query is gone.
        st.sort_done = 0;
        break;
      // Clears just the slot past the last possible field; the statements of the fields themselves
      // are kept.
      case 5: st.field_stmt(st.max_fields + 1).clear(); break;
      case 6: derive_statement_kinds(st); break;
      // Position 7, the last item, leaves the menu without a message.
      default: return;
    }
    // head_line is not called again before the next choice, so this message stays on the status
    // line while the user chooses.
    status_text(st.text_table(2, chosen) + "- CANCELLED");
  }
}

}  // namespace zel
