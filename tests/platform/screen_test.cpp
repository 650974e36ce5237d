/*
 * Checks the cursor and scrolling rules of Screen, whose rows and columns count from 1. Text sent
 * through print moves the cursor, wraps and can scroll, while put writes at a given place and
 * leaves the rows where they are.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

TEST(Screen, PrintAdvancesAndWrapsAtTheLastColumn) {
  Screen s(25, 80);
  s.locate(3, 78);
  s.print("ABCD");
  // substr counts from 0, so 77 is column 78: A to C fill columns 78 to 80 and D wraps.
  EXPECT_EQ(s.row_text(3).substr(77), "ABC");
  EXPECT_EQ(s.at(4, 1).ch, 'D');
  EXPECT_EQ(s.row(), 4);
  EXPECT_EQ(s.col(), 2);
}

TEST(Screen, WritingTheLastPositionScrolls) {
  Screen s(25, 80);
  s.locate(1, 1);
  s.print("top");
  s.locate(25, 80);
  s.print("X");
  EXPECT_EQ(s.row_text(1).substr(0, 3), "   ");  // "top" scrolled away
  EXPECT_EQ(s.at(24, 80).ch, 'X');
  EXPECT_EQ(s.row(), 25);
  EXPECT_EQ(s.col(), 1);
}

TEST(Screen, NewlineOnLastRowScrollsAndPutDoesNot) {
  Screen s(25, 80);
  s.put(25, 1, "bottom", Colour{});
  EXPECT_EQ(s.row_text(25).substr(0, 6), "bottom");
  s.locate(25, 10);
  s.newline();
  EXPECT_EQ(s.row_text(24).substr(0, 6), "bottom");
  EXPECT_EQ(s.row(), 25);
}

TEST(Screen, ClearUsesTheCurrentColourAndTextDropsTrailingBlanks) {
  Screen s(3, 10);
  s.set_colour(15, 1);
  s.clear();
  EXPECT_EQ(s.at(2, 5).colour, (Colour{15, 1}));
  s.print("\xC4\xC4 ok");
  // Byte C4 comes out as U+2500, and the two empty rows still give a line end each.
  EXPECT_EQ(s.as_text(), "\u2500\u2500 ok\n\n\n");
}

}  // namespace
}  // namespace zel
