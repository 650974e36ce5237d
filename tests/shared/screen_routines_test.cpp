/*
 * Exercises the screen layer without a terminal: a test builds a host, usually with scripted keys,
 * calls a drawing or input routine, then compares the rows, colours, cursor position and key codes
 * left behind. Keys are consumed in script order, so successive calls on one host depend on each
 * other. Screen rows and columns count from 1 while the string from row() counts from 0, so
 * substr(4, ...) starts at column 5. Mode, colour and menu data reach the routines through the
 * shared state, which has to be filled before the call.
 */
#include <gtest/gtest.h>

#include "shared/screen/field_colour.h"
#include "shared/screen/line_editor.h"
#include "shared/screen/menu.h"
#include "shared/state/screen_frame.h"
#include "test_host.h"

namespace zel {
namespace {

TEST(Frame, BordersTitleBarAndStatusLine) {
  TestHost t;
  draw_frame(t.host());
  EXPECT_EQ(t.row(1), "\xDA" + std::string(78, '\xC4') + "\xBF");
  EXPECT_EQ(t.row(2), "\xB3" + std::string(78, ' ') + "\xB3");
  EXPECT_EQ(t.row(21), "\xC0" + std::string(78, '\xC4') + "\xD9");
  EXPECT_EQ(t.row(22), std::string(80, ' '));  // no side borders in the message area
  // The title bar holds only blanks here, so its colour is the evidence that it was painted.
  EXPECT_EQ(t.screen().at(25, 40).colour, (Colour{0, 7}));
  // The cursor ends on the first cell inside the border.
  EXPECT_EQ(t.screen().row(), 2);
  EXPECT_EQ(t.screen().col(), 2);

  // Redrawing on the same screen also proves that style 2 erases the frame left by the first call.
  t.state().frame_style = 2;
  draw_frame(t.host());
  EXPECT_EQ(t.row(1), std::string(80, ' '));
  EXPECT_EQ(t.row(2), std::string(80, ' '));
}

TEST(Pause, StaysOnTheRowOrMovesToTheNextWhenTooFarRight) {
  struct Case { int col; int row_after; const char* text_at; };
  for (Case c : {Case{10, 22, "X, PRESS ANY KEY TO PROCEED"}, Case{51, 23, ", PRESS ANY KEY TO PROCEED"}}) {
    TestHost t("k");
    // Printing the X advances the cursor by one, so pause() starts exactly at c.col. From column
    // 10 the prompt follows the X on row 22; from column 51 it goes to row 23 and the X stays
    // behind, which is why the second expected text has none.
    t.screen().locate(22, c.col - 1);
    t.screen().print("X");
    pause(t.host());
    const std::string row = t.row(c.row_after);
    EXPECT_NE(row.find(c.text_at), std::string::npos) << c.col << ": " << row;
    EXPECT_FALSE(t.screen().cursor_visible());
  }
}

TEST(ShowMessage, ClearsTheAreaAndWaitsForAKey) {
  TestHost t("x");
  // Leftover text on the second message row must disappear, although the new message needs row 22
  // only.
  t.screen().locate(23, 2);
  t.screen().print("old text");
  show_message(t.host(), "05-CANNOT STORE B:CUST");
  // The message has 22 characters and the prompt 26, which makes the 48 compared from column 2.
  EXPECT_EQ(t.row(22).substr(1, 48), "05-CANNOT STORE B:CUST, PRESS ANY KEY TO PROCEED");
  EXPECT_EQ(t.row(23), std::string(80, ' '));
  EXPECT_THROW(pause(t.host()), KeysExhausted);  // the one key was taken
}

struct EditCase {
  const char* name;
  // Copied into state_code before the call; the editor takes its mode from there.
  int mode;
  // Number of cells in the area, which starts at column 10: width 5 covers columns 10 to 14.
  int width;
  const char* keys;
  const char* start;  // the buffer before the call
  // The buffer keeps its full width, with underscores in the empty positions, so blanked cells are
  // part of the comparison.
  const char* result;
  // Tells how the input ended, for instance 20 for Enter and 1 for a character that filled the
  // area.
  int key_code;
};

// The same key can end the input differently by mode: Left on the first position gives 3 in modes
// 0 and 6 but 8 in mode 20. Where a key should mean nothing, the script goes on with one that ends
// the input, so {UP}{END} in mode 2 must return 9, not 3. In the insert row "abc__", the first
// Enter only leaves insert mode and the second ends the input, giving "XYabc" with the pushed
// characters untranslated.
TEST(LineEditor, KeysAndModes) {
  const EditCase cases[] = {
      {"typed text is translated", 0, 5, "ab{ENTER}", "_____", "AB___", 20},
      {"filling the area ends it", 0, 3, "xyz", "___", "XYZ", 1},
      {"enter on an untouched area", 0, 4, "{ENTER}", "ab__", "ab__", 20},
      {"delete on the last position", 0, 3, "{RIGHT}{RIGHT}{DEL}{ENTER}", "abc", "AB_", 20},
      {"delete pulls the rest left", 0, 4, "{DEL}{ENTER}", "abcd", "bcd_", 20},
      {"backspace on first, mode 0", 0, 3, "{BS}q{ENTER}", "___", "Q__", 20},
      {"backspace on first, mode 6", 6, 3, "{BS}", "___", "___", 8},
      {"backspace on first, mode 20", 20, 3, "{LEFT}", "___", "___", 8},
      {"left on first, mode 0", 0, 3, "{LEFT}", "___", "___", 3},
      // only the characters before the cursor are translated
      {"backspace erases nothing", 0, 3, "ab{BS}{ENTER}", "___", "Ab_", 20},
      {"right arrow beyond the end", 0, 2, "{RIGHT}{RIGHT}", "ab", "AB", 12},
      {"up and down in mode 0", 0, 3, "{DOWN}", "___", "___", 4},
      {"up means nothing in mode 2", 2, 3, "{UP}{END}", "___", "___", 9},
      {"F1 F3 F4 F5 always", 20, 3, "{F4}", "___", "___", 11},
      {"F5", 2, 3, "{F5}", "___", "___", 14},
      {"F6 in mode 0", 0, 3, "{F6}", "___", "___", 10},
      {"F6 means nothing in mode 6", 6, 3, "{F6}{F3}", "___", "___", 7},
      {"F7-F10 on one character in mode 6", 6, 1, "{F10}", "_", "_", 43},
      {"PgDn in mode 20", 20, 3, "{PGDN}", "___", "___", 27},
      {"home in mode 0", 0, 3, "{HOME}", "___", "___", 16},
      {"note-pad key", 0, 3, "{ALT-F4}", "___", "___", 53},
      {"alt-digit stores its code in mode 6", 6, 1, "{ALT-3}", "_", "\x7A", 2},
      {"insert pushes the rest right", 0, 5, "{INS}xy{ENTER}{ENTER}", "abc__", "XYabc", 20},
      {"insert ends at the last position, keeping the shifted character", 0, 3, "{RIGHT}{INS}x{ENTER}", "abc", "AXb", 20},
      {"other key leaves insert mode and is dropped", 0, 4, "{INS}{UP}z{ENTER}", "ab__", "Zb__", 20},
      {"characters above max_input_code are ignored", 0, 2, "\u00FFq{ENTER}", "__", "Q_", 20},
      {"left on first, mode 6, is up", 6, 3, "{LEFT}", "___", "___", 3},
      {"up and down mean nothing in mode 20", 20, 3, "{UP}{DOWN}{END}", "___", "___", 9},
      {"home means nothing in mode 6", 6, 3, "{HOME}{F1}", "___", "___", 5},
      {"PgUp means nothing in mode 0", 0, 3, "{PGUP}{PGDN}{F2}", "___", "___", 6},
      {"F7 needs a one-character area", 6, 2, "{F7}{F3}", "__", "__", 7},
      {"F7 needs mode 6", 0, 1, "{F7}{F3}", "_", "_", 7},
      {"alt-digit needs a one-character area in mode 6", 6, 2, "{ALT-1}{F3}", "__", "__", 7},
      {"backspace not on the first position, mode 6", 6, 3, "ab{BS}{BS}{BS}", "___", "ab_", 8},
      {"right then enter translates what the cursor passed", 0, 3, "{RIGHT}{ENTER}", "abc", "Abc", 20},
      {"insert on the last position ends the input", 0, 3, "{RIGHT}{RIGHT}{INS}x", "abc", "ABX", 2},
      {"F4 in mode 0", 0, 3, "q{F4}", "___", "Q__", 11},
      // Ctrl-K blanks from the cursor to the end and input goes on
      {"ctrl-k keeps what is left of the cursor", 0, 6, "{RIGHT}{RIGHT}{CTRL-K}{ENTER}", "abcdef", "AB____", 20},
      {"ctrl-k on the first position, then typing", 0, 5, "{CTRL-K}xy{ENTER}", "abcde", "XY___", 20},
      {"ctrl-k on a one-character area does not end it", 6, 1, "{CTRL-K}{F3}", "a", "_", 7},
      {"ctrl-k ends insert mode, blanking the rest", 0, 5, "{RIGHT}{INS}x{CTRL-K}{ENTER}", "abcde", "AX___", 20},
  };
  for (const EditCase& c : cases) {
    TestHost t(c.keys);
    t.state().state_code = static_cast<std::int16_t>(c.mode);
    t.state().max_input_code = 126;
    std::string buffer = c.start;
    t.screen().locate(5, 10);
    // Both column arguments are inclusive, hence the - 1.
    int code = line_edit(t.host(), buffer, 10, 10 + c.width - 1);
    EXPECT_EQ(buffer, c.result) << c.name;
    EXPECT_EQ(code, c.key_code) << c.name;
  }
}

// Covers the two options. With menu_letter, a letter ends the two-cell area at once with code 1,
// while a digit waits for a second character or Enter, so numbers of two digits can be typed.
TEST(LineEditor, MenuLetterAndNamesOnly) {
  {
    TestHost t("A");
    std::string b = "  ";
    t.screen().locate(22, 12);
    EXPECT_EQ(line_edit(t.host(), b, 12, 13, {.menu_letter = true}), 1);
    EXPECT_EQ(b, "A ");
  }
  {
    TestHost t("1{ENTER}");
    std::string b = "  ";
    t.screen().locate(22, 12);
    EXPECT_EQ(line_edit(t.host(), b, 12, 13, {.menu_letter = true}), 20);
    EXPECT_EQ(b, "1 ");
  }
  {
    // Five characters are typed into five cells. If the dot and dash were stored, the area would
    // be full before Enter; dropped, they leave "ABC" and two empty cells.
    TestHost t("a.b-c{ENTER}");
    std::string b = "_____";
    t.screen().locate(22, 12);
    line_edit(t.host(), b, 12, 16, {.names_only = true});
    EXPECT_EQ(b, "ABC__");
  }
}

// The area is columns 10 to 12. From column 3 typing begins in the first cell. From column 20 no
// key may change the text: x ends the input with 1, Delete with 2, and Ctrl-K finds nothing to
// blank, so the x after it still ends with 1. The buffer is merely translated to "ABC".
TEST(LineEditor, ACursorOutsideTheAreaIsSafe) {
  struct Case { int start_col; const char* keys; const char* result; int key_code; };
  for (Case c : {Case{3, "ab{ENTER}", "AB_", 20}, Case{20, "x", "ABC", 1}, Case{20, "{DEL}", "ABC", 2},
                 Case{20, "{CTRL-K}x", "ABC", 1}}) {
    TestHost t(c.keys);
    // Starts to the right of the area get a full buffer, so that a stray write or erasure would
    // show.
    std::string buffer = c.start_col < 10 ? "___" : "abc";
    t.screen().locate(5, c.start_col);
    EXPECT_EQ(line_edit(t.host(), buffer, 10, 12), c.key_code) << c.start_col << c.keys;
    EXPECT_EQ(buffer, c.result) << c.start_col << c.keys;
  }
}

// Each call takes one key from the script, so the order of the calls must match it. F4 is 8 here,
// though the line editor returns 11 for it, and F9 gives 1, the same code as a plain character.
TEST(GetKey, EchoesTranslatedCharactersAndReportsFunctionKeys) {
  TestHost t("q{F2}{ALT-F4}{F4}{F9}");
  t.screen().locate(22, 5);
  KeyAnswer a = get_key(t.host());
  EXPECT_EQ(a.ch, 'Q');
  EXPECT_EQ(a.key_code, 1);
  EXPECT_EQ(t.screen().at(22, 5).ch, 'Q');
  EXPECT_EQ(get_key(t.host()).key_code, 6);
  EXPECT_EQ(get_key(t.host()).key_code, 53);
  EXPECT_EQ(get_key(t.host()).key_code, 8);
  EXPECT_EQ(get_key(t.host()).key_code, 1);
}

TEST(GetKey, BlanksTheRestOfAMessageRowOnly) {
  TestHost t("yn");
  t.screen().put(23, 1, std::string(80, 'x'), Colour{});
  t.screen().put(10, 1, std::string(80, 'x'), Colour{});
  t.screen().locate(23, 1);  // left of win_col: blanking starts at win_col
  get_key(t.host());
  // The echoed Y stands in column 1 and blanking covers columns 2 to 80.
  EXPECT_EQ(t.row(23), "Y" + std::string(79, ' '));
  t.screen().locate(10, 5);
  get_key(t.host());
  // Row 10 is outside the message area, so only the cell under the cursor changes.
  EXPECT_EQ(t.row(10), "xxxxN" + std::string(75, 'x'));
}

// The row is filled with x first, so the cells that pause() leaves alone stay visible. On row 22
// blanking stops at column 79 and one x remains; on row 24 it stops at column 78 and two remain.
TEST(Pause, BlanksTheRestOfTheLineUpToItsLastColumn) {
  struct Case { int row; int last_blank; };
  for (Case c : {Case{22, 79}, Case{24, 78}}) {
    TestHost t("k");
    t.screen().put(c.row, 1, std::string(80, 'x'), Colour{});
    t.screen().locate(c.row, 2);
    pause(t.host());
    const std::string row = t.row(c.row);
    EXPECT_EQ(row.substr(1, 26), ", PRESS ANY KEY TO PROCEED") << c.row;
    // The prompt ends in column 27, so the blanks run from column 28 to last_blank: 79 - 27 = 52
    // of them on row 22.
    EXPECT_EQ(row.substr(27, static_cast<std::size_t>(c.last_blank - 27)), std::string(static_cast<std::size_t>(c.last_blank - 27), ' ')) << c.row;
    EXPECT_EQ(row.substr(static_cast<std::size_t>(c.last_blank)), std::string(static_cast<std::size_t>(80 - c.last_blank), 'x')) << c.row;
    EXPECT_EQ(t.screen().row(), c.row);
    EXPECT_EQ(t.screen().col(), 28);  // behind the text
  }
}

TEST(Frame, TheLastScreenPositionIsLeftAloneBelowRow24) {
  // The title bar on the bottom row shows which side cells were written.
  struct Case { int mode; Colour left; Colour right; };
  // In mode 2 the left border cell overwrites the title bar colour {0, 7} with {7, 0}, while
  // column 80 keeps the bar's colour. In mode 0 neither side cell is written on that row.
  for (Case c : {Case{0, {0, 7}, {0, 7}}, Case{2, {7, 0}, {0, 7}}}) {
    TestHost t;
    t.state().bottom_row = 25;
    t.state().state_code = static_cast<std::int16_t>(c.mode);
    draw_frame(t.host());
    EXPECT_EQ(t.screen().at(25, 1).colour, c.left) << c.mode;
    EXPECT_EQ(t.screen().at(25, 80).colour, c.right) << c.mode;
  }
}

// Fills n menu items through the indirection the menu uses: menu_items(i) holds a column number of
// text_table, and rows 1, 2 and 3 of that column hold the code letter, the name and the enabled
// flag. Items below enabled_from get "N".
void add_items(CommonState& s, int n, int enabled_from = 1) {
  for (int i = 1; i <= n; ++i) {
    // The offset of 100 keeps an item's position apart from its table column, so mixing up the two
    // would show.
    s.menu_items(i) = static_cast<std::int16_t>(100 + i);
    s.text_table(1, 100 + i) = std::string(1, static_cast<char>('A' + i - 1));
    s.text_table(2, 100 + i) = "ITEM" + std::to_string(i);
    s.text_table(3, 100 + i) = i >= enabled_from ? "Y" : "N";
  }
}

// Cells are 19 columns apart, at columns 5, 24, 43 and 62, with the prompt in the first. "ENTER
// =>" takes columns 5 to 12, so the answer starts at 13. Three items fit beside the prompt; with
// 13 items rows 23 and 24 take D to K, and L starts row 25.
TEST(Menu, CellsRowsAndTheTitleBar) {
  TestHost t;
  add_items(t.state(), 4);
  t.screen().put(25, 2, "TITLE", Colour{0, 7});
  MenuShown m = show_menu(t.host(), 4, 0);
  EXPECT_EQ(m.row, 22);
  EXPECT_EQ(m.col, 13);
  EXPECT_EQ(t.row(22).substr(4, 10), "ENTER =>__");
  EXPECT_EQ(t.row(22).substr(23, 7), "A-ITEM1");
  EXPECT_EQ(t.row(22).substr(42, 7), "B-ITEM2");
  EXPECT_EQ(t.row(22).substr(61, 7), "C-ITEM3");
  EXPECT_EQ(t.row(23).substr(23, 7), "D-ITEM4");  // continuation indented by 19
  EXPECT_EQ(t.row(25), std::string(80, ' '));    // title bar repainted
  EXPECT_EQ(t.screen().at(25, 2).colour, (Colour{0, 7}));

  TestHost u;
  add_items(u.state(), 13);
  show_menu(u.host(), 13, 0);
  EXPECT_EQ(u.row(23).substr(4, 7), "D-ITEM4");  // no indent with many items
  EXPECT_EQ(u.row(25).substr(4, 8), "L-ITEM12");  // spills over the title bar
  EXPECT_EQ(u.screen().at(25, 70).colour, (Colour{15, 1}));  // not repainted
}

// A header cell takes the place after the prompt, so items A and B complete row 22 and C opens row
// 23. C stands at column 24 when that row is indented and at column 5 when it is not.
TEST(Menu, HeaderModesAndContinuationIndent) {
  struct Case { int h; int items; const char* first_cell; int second_row_col; };
  for (Case c : {Case{1, 4, "FIELD_NUMBER", 24},    // 1 + 4 < 10: indented
                 Case{2, 7, "WINDOW_NUMBER", 24},   // 2 + 7 < 10
                 Case{2, 8, "FIELD_NUMBER", 5},     // 2 + 8: no indent, and h becomes 1
                 Case{-1, 6, "WINDOW_NUMBER", 5},   // -1 with six items: no indent
                 Case{-1, 5, "WINDOW_NUMBER", 24}}) {
    TestHost t;
    add_items(t.state(), c.items);
    t.screen().locate(22, 5);
    MenuShown m = show_menu(t.host(), c.items, c.h);
    // The flag must agree with the header really drawn, including the case where h = 2 falls back
    // to FIELD_NUMBER, because the caller interprets the typed number by it.
    EXPECT_EQ(m.field_number, std::string(c.first_cell) == "FIELD_NUMBER") << c.h << "/" << c.items;
    EXPECT_EQ(t.row(22).substr(23, std::string(c.first_cell).size()), c.first_cell) << c.h << "/" << c.items;
    EXPECT_EQ(t.row(23)[static_cast<std::size_t>(c.second_row_col - 1)], 'C') << c.h << "/" << c.items;
  }
}

TEST(Menu, TheTitleBarIsRepaintedAfterElevenCellsOnly) {
  struct Case { int items; bool repainted; };
  // Rows 22 to 24 have room for 3 + 4 + 4 = 11 cells besides the prompt. The twelfth, K, lands on
  // row 25, and repainting the title bar would wipe it out.
  for (Case c : {Case{10, true}, Case{11, false}}) {  // with FIELD_NUMBER: 11 and 12 cells
    TestHost t;
    add_items(t.state(), c.items);
    t.screen().put(25, 1, std::string(80, 'T'), Colour{0, 7});
    show_menu(t.host(), c.items, 1);
    if (c.repainted) {
      // Repainting covers columns 2 to 79, so the T at either end survives.
      EXPECT_EQ(t.row(25), "T" + std::string(78, ' ') + "T");
      EXPECT_EQ(t.screen().at(25, 40).colour, (Colour{0, 7}));
    } else {
      EXPECT_EQ(t.row(25).substr(0, 12), "    K-ITEM11");
      EXPECT_EQ(t.screen().at(25, 40).colour, (Colour{15, 1}));
    }
  }
}

TEST(Menu, ItemCellsStartOnTheMessageRowWhenPrintedAtTheCursor) {
  TestHost t;
  add_items(t.state(), 2);
  // With h = -2 the prompt goes to the cursor, here row 23, column 10, while the cells keep their
  // usual columns on row 22.
  t.screen().locate(23, 10);
  MenuShown m = show_menu(t.host(), 2, -2);
  EXPECT_EQ(m.row, 23);
  EXPECT_EQ(t.row(23).substr(9, 10), "ENTER =>__");
  EXPECT_EQ(t.row(22).substr(23, 13), "WINDOW_NUMBER");
  EXPECT_EQ(t.row(22).substr(42, 7), "A-ITEM1");
}

TEST(Menu, ChoiceByCodeFieldNumberAndCancel) {
  // The lower-case c is translated before it is compared with the code letters, and so finds item
  // 3.
  TestHost t("c");
  add_items(t.state(), 4, 2);
  MenuShown m = show_menu(t.host(), 4, 0);
  MenuChoice c = read_menu_choice(t.host(), m, 4);
  EXPECT_EQ(c.position, 3);
  EXPECT_EQ(c.key_code, 1);

  t.keys("a");  // item 1 is not enabled
  EXPECT_EQ(read_menu_choice(t.host(), m, 4).position, 0);

  // Two digits fill the two-cell answer area, so no Enter is needed. They match no code letter:
  // position stays 0 and the caller gets the number in typed.
  t.keys("12");
  MenuShown f = show_menu(t.host(), 4, 1);
  EXPECT_TRUE(f.field_number);
  EXPECT_EQ(t.row(22).substr(23, 12), "FIELD_NUMBER");
  MenuChoice n = read_menu_choice(t.host(), f, 4);
  EXPECT_EQ(n.position, 0);
  EXPECT_EQ(n.typed, "12");

  t.keys("{F2}");
  MenuChoice x = read_menu_choice(t.host(), m, 4);
  // Position 0 alone does not mean cancel, since a disabled item and a typed number give it too;
  // key_code tells them apart.
  EXPECT_EQ(x.position, 0);
  EXPECT_EQ(x.key_code, 6);
}

TEST(FieldColour, RulesForForegroundBackgroundAndIntensity) {
  // Stored colours are one higher than screen colours: fg 3, bg 2 becomes {2, 1}, and intensity 2
  // adds 8 to the foreground, giving 10. A foreground of 0 yields {7, 0} whatever the background.
  // For fg 9 the result depends on colour_switch: {7, 0} when it is 1, {1, 0} when it is 0.
  struct Case { int fg, bg, intensity; bool mono; int colour_switch; Colour want; };
  for (Case c : {Case{3, 2, 0, false, 1, {2, 1}}, Case{3, 2, 2, false, 1, {10, 1}}, Case{0, 5, 0, false, 1, {7, 0}},
                 Case{9, 5, 0, false, 1, {7, 0}}, Case{9, 5, 0, false, 0, {1, 0}}, Case{4, 3, 0, true, 1, {7, 0}},
                 Case{1, 1, 0, true, 1, {0, 0}}}) {
    TestHost t;
    t.state().field_attr(8, 1) = static_cast<std::int16_t>(c.fg);
    t.state().field_attr(9, 1) = static_cast<std::int16_t>(c.bg);
    t.state().field_attr(7, 1) = static_cast<std::int16_t>(c.intensity);
    // The monochrome mark is looked up by position, so the 45 blanks that put it at character 46
    // matter.
    if (c.mono) t.state().config = std::string(45, ' ') + "MONO";
    set_field_colour(t.host(), 1, c.colour_switch);
    EXPECT_EQ(t.screen().colour(), c.want) << c.fg << "," << c.bg;
  }
}

// A mask is a list of pairs, a count character and a class character, where the count is the
// character code minus 35: & is 38, so "&A" gives three A, and # gives none. A class listed in
// numeric_classes takes its length from field_attr(3, 1) instead, so "%N" gives 7 N rather than 2.
TEST(EditMask, RunLengthPairsAndNumericClasses) {
  TestHost t;
  CommonState& s = t.state();
  s.numeric_classes = "N9";
  s.field_attr(3, 1) = 7;
  // chars limits how much of the mask is read: 2 stops "&A$X" after its first pair, and 9 on a
  // two-character mask must stop at the end of the mask.
  struct Case { const char* mask; int chars; const char* want; };
  for (Case c : {Case{"%N", 2, "NNNNNNN"}, Case{"&A$X", 4, "AAAX"}, Case{"&A$X", 2, "AAA"}, Case{"#A", 2, ""},
                 Case{"&A", 9, "AAA"}}) {
    s.field_mask(1) = c.mask;
    EXPECT_EQ(expand_edit_mask(s, 1, c.chars), c.want) << c.mask;
  }
  s.field_mask(1) = "\x7FX\x7FX";  // 92 + 92 characters are cut to 80
  EXPECT_EQ(expand_edit_mask(s, 1, 4), std::string(80, 'X'));
}

}  // namespace
}  // namespace zel
