#include "platform/cell_style.h"

#include <gtest/gtest.h>

#include <set>

namespace zel {
namespace {

TEST(CellStyle, ColoursAttributesAndMonochrome) {
  struct Case {
    Colour colour;
    Palette palette;
    CellStyle want;
  };
  // Pairs: curses bg * width + curses fg, pair 0 being white on black.
  for (const Case& c : {
           Case{{7, 0}, Palette::Eight, {0, false, false, false}},
           Case{{0, 0}, Palette::Eight, {7, false, false, false}},
           Case{{0, 7}, Palette::Eight, {0, false, false, true}},    // black on white: reverse
           Case{{15, 1}, Palette::Eight, {4 * 8 + 7, true, false, false}},  // white on blue, bold
           Case{{14, 4}, Palette::Eight, {1 * 8 + 3, true, false, false}},  // yellow on red
           Case{{17, 0}, Palette::Eight, {4, false, true, false}},  // blinking blue
           Case{{31, 0}, Palette::Eight, {0, true, true, false}},   // blinking bright white
           Case{{15, 1}, Palette::Sixteen, {4 * 16 + 15, true, false, false}},
           Case{{8, 0}, Palette::Sixteen, {8, true, false, false}},  // dark grey
           Case{{0, 7}, Palette::Sixteen, {0, false, false, true}},
           Case{{7, 0}, Palette::Mono, {0, false, false, false}},
           Case{{15, 1}, Palette::Mono, {0, true, false, false}},  // light text on a dark background
           Case{{8, 1}, Palette::Mono, {0, true, false, true}},    // dark text on a lighter one
           Case{{0, 7}, Palette::Mono, {0, false, false, true}},
           Case{{2, 3}, Palette::Mono, {0, false, false, true}},
       }) {
    EXPECT_EQ(cell_style(c.colour, c.palette), c.want)
        << int(c.colour.fg) << " on " << int(c.colour.bg) << " palette " << int(c.palette);
  }
}

TEST(CellStyle, EveryColourHasAPairOfItsOwnWithItsColours) {
  constexpr short kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // PC colour -> curses colour
  for (Palette p : {Palette::Eight, Palette::Sixteen}) {
    std::set<short> pairs;
    int fgs = p == Palette::Sixteen ? 16 : 8;
    for (int fg = 0; fg < fgs; ++fg) {
      for (int bg = 0; bg < 8; ++bg) {
        if (fg == 0 && bg == 7) continue;  // shown as reverse video
        CellStyle s = cell_style({static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)}, p);
        ASSERT_GE(s.pair, 0);
        ASSERT_LT(s.pair, pair_count(p));
        pairs.insert(s.pair);
        PairColours pc = pair_colours(s.pair, p);
        short want_fg = static_cast<short>(kPc[fg & 7] + (p == Palette::Sixteen && fg >= 8 ? 8 : 0));
        EXPECT_EQ(pc.fg, want_fg) << fg << " on " << bg;
        EXPECT_EQ(pc.bg, kPc[bg]) << fg << " on " << bg;
      }
    }
    EXPECT_EQ(pairs.size(), static_cast<std::size_t>(fgs * 8 - 1));
  }
  EXPECT_EQ(pair_colours(0, Palette::Eight).fg, 7);
  EXPECT_EQ(pair_colours(0, Palette::Eight).bg, 0);
}

}  // namespace
}  // namespace zel
