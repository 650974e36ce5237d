#pragma once
// The screen conventions every program shares: the frame with its title bar
// and status line, the three-row message and prompt area, and the pause.

#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace zel {

class Host;
struct CommonState;

// Clears the screen and draws the title bar, the frame and the status line;
// the cursor goes to row 2, column win_col.
void draw_frame(Host& host);

// Blanks the message area (rows msg_row .. msg_row + 2 from win_col,
// win_width wide) and puts the cursor at msg_row, win_col.
void clear_message_area(Host& host);

// Appends ", PRESS ANY KEY TO PROCEED" to the message just printed and waits
// for one key (a key typed ahead proceeds).
void pause(Host& host);

// A numbered message ("05-CANNOT STORE ...") in the cleared message area,
// followed by the pause.
void show_message(Host& host, std::string_view text);

// `width` copies of the frame's horizontal line (frm_h): the status line
// over the bottom border, or a part of it.
std::string frame_line(const CommonState& state, int width);

// Every cell of the screen, to be put back after a page (help, for one)
// has been drawn over it.
std::vector<Cell> screen_cells(const Screen& screen);
void put_back_cells(Screen& screen, const std::vector<Cell>& cells);

// The colour of a prompt's answer and of a name offered at it: bright on
// blue, or bright on black on a monochrome display.
Colour prompt_colour(const CommonState& state);

}  // namespace zel
