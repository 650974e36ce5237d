#include "platform/cell_style.h"

namespace zel {
namespace {

// The PC's colour order (black, blue, green, cyan, red, magenta, brown,
// grey) in curses numbers.
constexpr short kCurses[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// The PC colours from dark to light, for the monochrome rendering.
constexpr int kLightness[8] = {0, 1, 4, 5, 2, 3, 6, 7};

// Pair numbers are bg * width + fg, with pair 0 (which curses keeps as
// white on black) and pair 7 (black on black) swapped.
short swap_white_black(int index) {
  if (index == 0) return 7;
  if (index == 7) return 0;
  return static_cast<short>(index);
}

}  // namespace

CellStyle cell_style(Colour colour, Palette palette) {
  CellStyle s;
  s.blink = colour.fg >= 16 && colour.fg <= 31;
  int fg = colour.fg & 15;
  int bg = colour.bg & 7;
  bool bright = fg >= 8;
  int base = fg & 7;
  s.bold = bright;
  if (base == 0 && !bright && bg == 7) {  // black on white
    s.reverse = true;
    return s;
  }
  switch (palette) {
    case Palette::Mono:
      s.reverse = kLightness[bg] > kLightness[base];
      break;
    case Palette::Eight:
      s.pair = swap_white_black(kCurses[bg] * 8 + kCurses[base]);
      break;
    case Palette::Sixteen:
      s.pair = swap_white_black(kCurses[bg] * 16 + kCurses[base] + (bright ? 8 : 0));
      break;
  }
  return s;
}

int pair_count(Palette palette) {
  switch (palette) {
    case Palette::Mono: return 1;
    case Palette::Eight: return 64;
    case Palette::Sixteen: return 128;
  }
  return 1;
}

PairColours pair_colours(short pair, Palette palette) {
  int width = palette == Palette::Sixteen ? 16 : 8;
  int index = swap_white_black(pair);
  if (palette == Palette::Mono || index < 0 || index >= pair_count(palette)) return {};
  return {static_cast<short>(index % width), static_cast<short>(index / width)};
}

}  // namespace zel
