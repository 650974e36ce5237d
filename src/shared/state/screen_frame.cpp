/*
 * Draws the shared frame and handles the message area under it, with positions and line characters
 * taken from the common state. show_message clears the area, prints and then pauses; the pause
 * carries on from the cursor, so the text must be printed first. Two further functions copy the
 * screen's cells out and put them back.
 */
#include "shared/state/screen_frame.h"

#include <string>

#include "shared/state/host.h"

namespace zel {

std::string frame_line(const CommonState& state, int width) {
  std::string line;
  for (int i = 0; i < width; ++i) line += state.frm_h;
  return line;
}

Colour prompt_colour(const CommonState& state) { return state.monochrome() ? Colour{15, 0} : Colour{15, 1}; }

void draw_frame(Host& host) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  scr.set_colour(7, 0);
  scr.clear();
  scr.set_colour(0, 7);
  scr.locate(st.title_row, 1);
  scr.put(st.title_row, 1, std::string(static_cast<std::size_t>(st.scr_width), ' '), Colour{0, 7});
  scr.set_colour(7, 0);
  int start = 2;
  // Style 2 has no top border or side lines: its rows start at msg_row, where the sides are
  // blanks.
  if (st.frame_style == 2) {
    start = st.msg_row;
  } else {
    std::string top = st.frm_tl;
    for (int i = 0; i < st.scr_width - 2; ++i) top += st.frm_h;
    top += st.frm_tr;
    scr.put(1, 1, top, scr.colour());
  }
  for (int r = start; r <= st.bottom_row; ++r) {
    std::string side = r < st.msg_row ? st.frm_v : std::string(" ");
    // On a screen with more than 24 rows, the last row's right cell is left alone and its left
    // cell is written only under state code 2.
    bool last = st.bottom_row > 24 && r == st.bottom_row;
    if (!(last && st.state_code != 2)) scr.put(r, 1, side, scr.colour());
    if (!last) scr.put(r, st.scr_width, side, scr.colour());
  }
  std::string bottom = st.frm_bl;
  for (int i = 0; i < st.scr_width - 2; ++i) bottom += st.frm_h;
  bottom += st.frm_br;
  // Drawn after the sides, so that the corners replace the side lines already put in this row.
  scr.put(st.msg_row - 1, 1, bottom, scr.colour());
  scr.set_colour(7, 0);
  scr.locate(2, st.win_col);
}

void clear_message_area(Host& host) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  for (int r = st.msg_row; r <= st.msg_row + 2; ++r)
    scr.put(r, st.win_col, std::string(static_cast<std::size_t>(st.win_width), ' '), scr.colour());
  scr.locate(st.msg_row, st.win_col);
}

void pause(Host& host) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  // The prompt takes 26 characters: with win_width 78, a cursor beyond column 50 moves to the next
  // row first.
  if (scr.col() > st.win_width - 28) scr.locate(scr.row() + 1, st.win_col);
  scr.show_cursor(true);
  scr.print(", PRESS ANY KEY TO PROCEED");
  // The place behind the prompt is kept, so the cursor can wait there once the rest of the row is
  // blanked.
  const int row = scr.row();
  const int col = scr.col();
  // On the bottom row the blanking stops one column earlier.
  const int stop = row >= st.bottom_row ? st.win_width : st.win_width + 1;
  if (col <= stop) scr.put(row, col, std::string(static_cast<std::size_t>(stop - col + 1), ' '), scr.colour());
  scr.locate(row, col);
  host.keyboard().wait(scr);
  scr.show_cursor(false);
}

void show_message(Host& host, std::string_view text) {
  clear_message_area(host);
  host.screen().print(text);
  pause(host);
}

std::vector<Cell> screen_cells(const Screen& screen) {
  std::vector<Cell> cells;
  cells.reserve(static_cast<std::size_t>(screen.rows() * screen.cols()));
  for (int r = 1; r <= screen.rows(); ++r)
    for (int c = 1; c <= screen.cols(); ++c) cells.push_back(screen.at(r, c));
  return cells;
}

void put_back_cells(Screen& screen, const std::vector<Cell>& cells) {
  // Cells are taken row by row, as screen_cells stored them, so they land in their old places only
  // if the column count is unchanged. A shorter vector leaves the remaining cells as they are.
  std::size_t i = 0;
  for (int r = 1; r <= screen.rows(); ++r)
    for (int c = 1; c <= screen.cols() && i < cells.size(); ++c, ++i)
      screen.put(r, c, std::string(1, static_cast<char>(cells[i].ch)), cells[i].colour);
}

}  // namespace zel
