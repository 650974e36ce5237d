#pragma once
// How a cell's PC colour is shown on a terminal: a colour pair and the
// bold, blink and reverse attributes. Bright foregrounds (8-15) are bold,
// foregrounds 16-31 blink, and black on white is reverse video of the
// normal white on black. A terminal without colours gets a monochrome
// rendering: bold for bright text, reverse where the background is lighter
// than the text. Colour numbers are those of curses (black, red, green,
// yellow, blue, magenta, cyan, white = 0 .. 7; + 8 for the bright ones).

#include <cstdint>

#include "platform/screen.h"

namespace zel {

enum class Palette : std::uint8_t {
  Mono,     // no colours
  Eight,    // 8 colours, 64 pairs
  Sixteen,  // 16 colours, 128 pairs
};

struct CellStyle {
  short pair = 0;  // pair 0 is white on black
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const CellStyle&) const = default;
};

CellStyle cell_style(Colour colour, Palette palette);

// The number of colour pairs a palette uses (pairs 0 .. count - 1).
int pair_count(Palette palette);
struct PairColours {
  short fg = 7;
  short bg = 0;
};
// The curses foreground and background of a pair.
PairColours pair_colours(short pair, Palette palette);

}  // namespace zel
