// The totals menu: per field whether a report sums it, recomputes it from
// the group's totals, or prints its average; and the list of the fields
// that take part in totals.

#include <string>

#include "ask/ask_program.h"
#include "ask/sort_keys.h"
#include "platform/keyboard.h"
#include "shared/screen/line_editor.h"
#include "shared/state/screen_frame.h"
#include "shared/screen/view_display.h"

namespace zel {

namespace {
constexpr const char* kTotalsTopic = "2.06";
// Shown when item 1 or 2 is chosen for a field whose kind is not 1, 2, 5 or 6.
constexpr const char* kOnlyAverage = "131-ONLY AVERAGE CAN BE SPECIFIED FOR THIS FIELD";
}  // namespace

// The inner loop reads one answer at a time; the outer loop starts it again with a fresh banner
// and no current field. A typed number picks the field, items 1 to 3 then change its kind directly
// in the common state, item 4 lists the fields, and item 5, F1, F2 or F3 returns.
void Ask::totals_menu() {
  CommonState& st = *st_;
  const std::string title = " " + st.text_table(2, 43) + " ";
  for (;;) {
    status_banner(title, 31);
    int current = 0;
    active_note(0);
    bool restart = false;
    while (!restart) {
      const Answer a = menu({44, 45, 46, 38, 78}, 1, kTotalsTopic, {}, [&] {
        redraw_view();
        status_banner(title, 31);
        // With the view drawn again the current field is dropped too, so its number must be typed
        // again before items 1 to 3 work.
        current = 0;
      });
      const int pos = a.position;
      if (a.key == key_code::kF1 || a.key == key_code::kF2 || a.key == key_code::kF3 || pos == 5) {
        status_line();
        return;
      }
      if (pos == 4) {
        list_total_kinds(current);
        // The list has overwritten the message area, so the banner is drawn anew and the field
        // forgotten.
        restart = true;
        continue;
      }
      if (pos >= 1 && pos <= 3) {
        if (current == 0) {
          show_message(*host_, "39-FIELD NUMBER WAS NOT SPECIFIED");
          continue;
        }
        host_->screen().put(st.msg_row - 1, st.win_col + 14, "(" + st.text_table(1, st.menu_items(pos)) + ")",
                            Colour{0, 7});
        std::int16_t& kind = st.field_attr(attr::kStmtKind, current);
        if (pos == 3) {
          // Adding 4 marks the average and keeps the rest: 1 becomes 5 and 2 becomes 6. Kinds 5
          // and above stay as they are.
          if (kind >= 1 && kind <= 4) kind = static_cast<std::int16_t>(kind + 4);
        } else {
          // Sum (1, 5) and recompute (2, 6) swap; an average stays one.
          const int plain = pos == 1 ? 1 : 2;
          const int other = 3 - plain;
          // Choosing item 1 for kind 6 gives plain 1 and other 2, so 6 - 2 + 1 = 5: the average
          // survives the swap.
          if (kind == other || kind == other + 4) kind = static_cast<std::int16_t>(kind - other + plain);
          else if (kind != plain && kind != plain + 4) show_message(*host_, kOnlyAverage);
        }
        continue;
      }
      if (answer_text(a.typed).empty()) continue;
      const int f = answer_number(a.typed);
      // The range is tested before the attribute is read; a number outside it gets kind 0, which
      // the test below refuses.
      const int kind = f >= 1 && f <= st.field_count ? st.field_attr(attr::kStmtKind, f) : 0;
      if (f < 1 || f > st.field_count || !field_shown(st, f) || kind < 1 || kind > 10) {
        show_message(*host_, "39-" + answer_text(a.typed) + " IS INCORRECT");
        continue;
      }
      current = f;
      active_note(f);
    }
  }
}

// "FIELDS:" and each field that is summed, recomputed or averaged, marked
// with the codes of the items that set it; with a current field Alt-S
// shows that field's statement. Any other key ends the list.
void Ask::list_total_kinds(int current) {
  CommonState& st = *st_;
  Screen& scr = host_->screen();
  clear_message_area(*host_);
  scr.set_colour(15, 0);
  scr.print("FIELDS:");
  for (int f = 1; f <= st.field_count; ++f) {
    const int k = st.field_attr(attr::kStmtKind, f);
    // Kinds 3 and 4 stay out of the list until item 3 of the menu turns them into 7 and 8.
    if (k < 1 || k > 10 || k == 3 || k == 4) continue;
    const std::string prefix = k >= 5 ? st.text_table(1, 46) + "-" : std::string();
    std::string mark = " " + prefix;
    Colour colour{15, 0};
    if (k == 1 || k == 5) {
      mark += st.text_table(1, 44) + "-";
    } else if (k == 2 || k == 6) {
      mark += st.text_table(1, 45) + "-";
      colour = Colour{0, 7};
    }
    mark += std::to_string(f) + " ";
    // The 2 counts the blanks printed after the mark, so a mark is placed together with its gap.
    if (scr.col() + static_cast<int>(mark.size()) + 2 > st.win_col + st.win_width) {
      const int row = scr.row() < st.msg_row + 2 ? scr.row() + 1 : scr.row();
      scr.locate(row, st.win_col);
    }
    scr.set_colour(colour.fg, colour.bg);
    scr.print(mark);
    scr.set_colour(7, 0);
    scr.print("  ");
  }
  if (current > 0) {
    repaint_title_bar();
    scr.put(st.title_row, st.win_col, "PRESS  ALT  Key  and  S  Key, TO DISPLAY EDIT SPECS.", Colour{0, 7});
  }
  for (;;) {
    const Key key = wait_key();
    if (current > 0 && key.extended && key.scan == scan::alt_letter('S')) {
      const std::string& stmt = st.field_stmt(current);
      std::string shown = stmt.empty() ? std::string(static_cast<std::size_t>(st.field_attr(attr::kLength, current)), '_')
                                       : stmt;
      shown = " " + shown;
      if (static_cast<int>(shown.size()) > st.win_width) shown.resize(static_cast<std::size_t>(st.win_width));
      // Blanks the whole row first, or the rest of a longer text would stay visible behind a short
      // statement.
      scr.put(st.msg_row + 2, st.win_col, std::string(static_cast<std::size_t>(st.win_width), ' '), Colour{7, 0});
      scr.put(st.msg_row + 2, st.win_col, shown, Colour{15, 0});
      continue;
    }
    break;
  }
  repaint_title_bar();
  scr.set_colour(7, 0);
}

}  // namespace zel
