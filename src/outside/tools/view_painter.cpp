/*
 * Lets the user paint text on a canvas, one key at a time, and shows each change at once. The loop
 * in run() waits for a key, changes the canvas row under the cursor and redraws just the cells
 * concerned; the whole screen is drawn again after a question, help or the note pad. The canvas
 * belongs to the caller and is changed in place, so its text remains whichever way the painter
 * ends. Rows and columns count from 1 as on the screen, while the strings count from 0, hence the
 * many "- 1".
 */
#include "outside/tools/view_painter.h"

#include <algorithm>

#include "outside/tools/tool_prompts.h"
#include "shared/screen/help_viewer.h"
#include "shared/state/host.h"
#include "shared/screen/line_editor.h"
#include "shared/state/screen_frame.h"

namespace zel {
namespace {

constexpr const char* kTopic = "7.01.1";
constexpr const char* kStatus = " F2 = PAINTED  F3 = LEAVE  F4 = HELP  F5 = CLEAR ROW ";

// Passes a typed character through the same preparation as stored text, so that the canvas holds
// and shows the character in its stored form.
std::uint8_t translated(const CommonState& st, std::uint8_t ch) {
  const std::string s = prepare_for_storage(st, std::string(1, static_cast<char>(ch)));
  return static_cast<std::uint8_t>(s[0]);
}

// What the view designers' painter shows.
PaintSetup view_setup(const std::string& name, const std::string& title) {
  PaintSetup s;
  s.title = title.empty() ? " DEFINE VIEW " + name + " " : title;
  s.status = kStatus;
  s.hints = {"TYPE EACH LABEL WHERE IT IS TO STAND AND MARK THE FIELD AFTER IT WITH ____",
             "THE FIRST FIELD IS THE KEY. ARROWS MOVE, ENTER: NEXT ROW, DEL/INS: SHIFT ROW"};
  s.topic = kTopic;
  s.leave_question = "LEAVE WITHOUT WRITING THE VIEW";
  s.leave_topic = "7.01";
  return s;
}

class Painter {
 public:
  Painter(Host& host, Canvas& canvas, const PaintSetup& setup)
      : host_(host), st_(host.state()), canvas_(canvas), setup_(setup), title_(setup.title),
        row_(setup.start_row), col_(setup.start_col) {
    // The last row to paint on is msg_row - 2, since the status line stands on msg_row - 1. With
    // msg_row 23 and first_row 3 that makes 19 rows, 3 to 21. At least one row is kept, so line()
    // has something to return.
    const int rows = st_.msg_row - 2 - canvas_.first_row + 1;
    canvas_.rows.resize(static_cast<std::size_t>(std::max(rows, 1)), std::string(static_cast<std::size_t>(st_.scr_width), ' '));
    // Rows that come from an earlier painting or from fields may have another length; the editing
    // below indexes up to the screen width without checking.
    for (std::string& r : canvas_.rows) r.resize(static_cast<std::size_t>(st_.scr_width), ' ');
  }

  PaintEnd run() {
    redraw();
    for (;;) {
      show_place();
      Screen& scr = host_.screen();
      scr.locate(row_, col_);
      scr.show_cursor(true);
      const Key k = host_.keyboard().wait(scr);
      scr.show_cursor(false);
      if (k.extended) {
        if (k.scan == scan::F1 + 1) return PaintEnd::done;
        // F1 leaves as F3 does. The answer offered is N, so leaving takes a deliberate Y.
        if (k.scan == scan::F1 + 2 || k.scan == scan::F1) {
          if (ask_yes_no(host_, setup_.leave_question, 'N', setup_.leave_topic, [this](Host&) { redraw(); }) == 'Y')
            return PaintEnd::leave;
          redraw();
          continue;
        }
        if (k.scan == scan::F1 + 3) {
          tool_help(host_, setup_.topic, [this](Host&) { redraw(); });
          continue;
        }
        if (k.scan == scan::F1 + 4) {
          line().assign(static_cast<std::size_t>(st_.scr_width), ' ');
          draw_row();
          col_ = first_col();
          continue;
        }
        if (k.scan == scan::AltF4) {
          note_pad(host_, key_code::kNotePad);
          redraw();
          continue;
        }
        move(k.scan);
        continue;
      }
      if (k.ch == kEnter) {
        // The next row, at the column where this row's text begins.
        const std::size_t start = line().find_first_not_of(' ', 1);
        // The string index is one less than the column: text that begins at index 5 puts the
        // cursor in column 6. The column is taken before the row changes, because line() follows
        // row_. A blank row leaves the column alone, and on the last row only the column can
        // change.
        if (start != std::string::npos && static_cast<int>(start) < last_col()) col_ = static_cast<int>(start) + 1;
        if (row_ < last_row()) ++row_;
        continue;
      }
      if (k.ch == kBackspace) {
        // Backspace blanks the cell and leaves the rest of the row in place; only Del closes the
        // gap.
        if (col_ > first_col()) {
          --col_;
          set(col_, ' ');
        }
        continue;
      }
      // A double quote cannot stand in a label of the screen file.
      if (k.ch < ' ' || k.ch == '"' || k.ch > st_.max_input_code) continue;
      set(col_, translated(st_, k.ch));
      // In the last column the cursor stays put, so further typing replaces that one character and
      // never reaches the frame.
      if (col_ < last_col()) ++col_;
    }
  }

  void redraw() {
    draw_canvas(host_, canvas_, title_);
    Screen& scr = host_.screen();
    scr.put(st_.msg_row - 1, st_.win_col + 1, setup_.status, Colour{0, 7});
    clear_message_area(host_);
    scr.set_colour(7, 0);
    scr.print(setup_.hints[0]);
    scr.locate(st_.msg_row + 1, st_.win_col);
    scr.print(setup_.hints[1]);
    // Comes last, so that what it draws lies on top of the canvas, status line and hints.
    if (setup_.decorate) setup_.decorate(host_);
  }

 private:
  int last_row() const { return canvas_.first_row + static_cast<int>(canvas_.rows.size()) - 1; }
  int first_col() const { return 2; }
  int last_col() const { return st_.scr_width - 1; }
  // row_ must lie between first_row and last_row(). Enter and move() keep it there, but the
  // starting row is taken from the setup as it is.
  std::string& line() { return canvas_.rows[static_cast<std::size_t>(row_ - canvas_.first_row)]; }

  void set(int col, std::uint8_t ch) {
    line()[static_cast<std::size_t>(col - 1)] = static_cast<char>(ch);
    draw_cell(col);
  }

  // Blanks are drawn too, otherwise a character that was rubbed out would stay on the screen.
  void draw_cell(int col) {
    const char ch = line()[static_cast<std::size_t>(col - 1)];
    host_.screen().put(row_, col, std::string(1, ch), ch == '_' ? Colour{15, 1} : Colour{15, 0});
  }

  void draw_row() {
    for (int c = first_col(); c <= last_col(); ++c) draw_cell(c);
  }

  void move(std::uint8_t s) {
    std::string& l = line();
    switch (s) {
      case scan::Up: row_ = std::max(canvas_.first_row, row_ - 1); break;
      case scan::Down: row_ = std::min(last_row(), row_ + 1); break;
      case scan::Left: col_ = std::max(first_col(), col_ - 1); break;
      case scan::Right: col_ = std::min(last_col(), col_ + 1); break;
      case scan::Home: col_ = first_col(); break;
      case scan::End: {
        // Puts the cursor just after the last character: text ending in column 10 has its last
        // index at 9, and 9 + 2 gives column 11. A blank row gives the first column, a full one
        // the last.
        const std::size_t last = l.find_last_not_of(' ', static_cast<std::size_t>(last_col() - 1));
        col_ = last == std::string::npos ? first_col() : std::min(last_col(), static_cast<int>(last) + 2);
        break;
      }
      case scan::Del:
        l.erase(static_cast<std::size_t>(col_ - 1), 1);
        // The blank goes in at the last paintable column, not at the end of the string, so the
        // cell under the right frame keeps its place and the row its length.
        l.insert(static_cast<std::size_t>(last_col() - 1), 1, ' ');
        draw_row();
        break;
      case scan::Ins:
        // A row full up to the frame has no room for another blank.
        if (l[static_cast<std::size_t>(last_col() - 1)] == ' ') {
          // The blank at the last paintable column is given up before the new one goes in at the
          // cursor, which again keeps the row's length.
          l.erase(static_cast<std::size_t>(last_col() - 1), 1);
          l.insert(static_cast<std::size_t>(col_ - 1), 1, ' ');
          draw_row();
        }
        break;
      default: break;
    }
  }

  void show_place() {
    const std::string place =
        " ROW " + std::to_string(row_ - setup_.row_origin) + " COL " + std::to_string(col_ - setup_.col_origin) + " ";
    // The old place is wiped first, since the text can get shorter: " ROW 5 COL 10 " takes 14
    // cells, " ROW 5 COL 9 " only 13.
    host_.screen().put(st_.msg_row - 1, st_.win_col + st_.win_width - 16, std::string(14, ' '), Colour{7, 0});
    host_.screen().put(st_.msg_row - 1, st_.win_col + st_.win_width - 16, place, Colour{0, 7});
  }

  Host& host_;
  CommonState& st_;
  Canvas& canvas_;
  PaintSetup setup_;
  std::string title_;
  int row_;
  int col_;
};

}  // namespace

void draw_canvas(Host& host, const Canvas& canvas, const std::string& title) {
  const CommonState& st = host.state();
  Screen& scr = host.screen();
  draw_frame(host);
  scr.put(st.title_row, 1, std::string(static_cast<std::size_t>(st.scr_width), ' '), Colour{0, 7});
  scr.put(st.title_row, st.win_col, title, Colour{0, 7});
  for (std::size_t r = 0; r < canvas.rows.size(); ++r) {
    const int row = canvas.first_row + static_cast<int>(r);
    const std::string& text = canvas.rows[r];
    // Columns 1 and scr_width belong to the frame and are left out. Rows shorter than the screen
    // are allowed here, as the canvas need not have passed through a Painter.
    for (int c = 2; c < st.scr_width && c <= static_cast<int>(text.size()); ++c) {
      const char ch = text[static_cast<std::size_t>(c - 1)];
      if (ch != ' ') scr.put(row, c, std::string(1, ch), ch == '_' ? Colour{15, 1} : Colour{15, 0});
    }
  }
}

PaintEnd paint_view(Host& host, Canvas& canvas, const std::string& name, const std::string& title) {
  return Painter(host, canvas, view_setup(name, title)).run();
}

PaintEnd paint_canvas(Host& host, Canvas& canvas, const PaintSetup& setup) { return Painter(host, canvas, setup).run(); }

}  // namespace zel
