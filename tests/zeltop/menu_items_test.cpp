/*
 * Menu item texts go through read_menu_items, and the tests check the text_table entries it fills
 * or the message of the ConfigError it throws. Short handwritten inputs cover the line format and
 * its errors, while the demo's menu-items.txt is checked against a table of menus for clashing
 * codes and texts too wide for their cell. Each state comes from sized, because the arrays must
 * have their dimensions before items are stored.
 */
#include "outside/menu_items.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <vector>

#include "demo_files.h"

namespace zel {
namespace {

// The limit is set before dimension_arrays, which sizes the arrays from the limits.
CommonState sized() {
  CommonState st;
  st.max_fields = 10;
  st.dimension_arrays();
  return st;
}

// A new state for each call keeps an item read in one case from counting as a duplicate in the
// next.
std::string error_of(const std::string& text) {
  CommonState st = sized();
  try {
    read_menu_items(text, "menu-items.txt", st);
  } catch (const ConfigError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(MenuItems, ReadsCodeTextAndFlag) {
  CommonState st = sized();
  // The literal is split after \x1a because a hex escape takes in every hex digit that follows,
  // and the 9 of the next item would become part of it.
  read_menu_items("# a comment\r\n\r\n8|A|Y|ADD RECORDS\r\n40 | U | N |\"UPDATE \"\r\n7|%|Y|A|B\x1a" "9|x|Y|gone\n",
                  "menu-items.txt", st);
  // The first subscript picks the part of the item (1 the code, 2 the text, 3 the flag) and the
  // second is the item number.
  EXPECT_EQ(st.text_table(1, 8), "A");
  EXPECT_EQ(st.text_table(2, 8), "ADD RECORDS");
  EXPECT_EQ(st.text_table(3, 8), "Y");
  EXPECT_EQ(st.text_table(2, 40), "UPDATE ");  // quoted: the blank stays
  EXPECT_EQ(st.text_table(3, 40), "N");
  EXPECT_EQ(st.text_table(2, 7), "A|B");  // the text is the rest of the line
  EXPECT_EQ(st.text_table(1, 9), "");     // past the end marker
}

TEST(MenuItems, DamageIsReportedWithFileAndLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"8|A|Y", "menu-items.txt:2: not a menu item (number|code|Y-or-N|text)"},
      {"x|A|Y|TEXT", "menu-items.txt:2: bad item number x: a number from 1 to 500"},
      {"0|A|Y|TEXT", "menu-items.txt:2: bad item number 0: a number from 1 to 500"},
      {"501|A|Y|TEXT", "menu-items.txt:2: bad item number 501: a number from 1 to 500"},
      {"1|B|Y|AGAIN", "menu-items.txt:2: item 1 is given twice (first on line 1)"},
      {"8||Y|TEXT", "menu-items.txt:2: bad code \"\" of item 8: one to three characters without blanks"},
      {"8|ABCD|Y|TEXT", "menu-items.txt:2: bad code \"ABCD\" of item 8: one to three characters without blanks"},
      {"8|A B|Y|TEXT", "menu-items.txt:2: bad code \"A B\" of item 8: one to three characters without blanks"},
      {"8|A|y|TEXT", "menu-items.txt:2: bad flag \"y\" of item 8: Y or N"},
      {"8|A|Y|  ", "menu-items.txt:2: item 8 has no text"},
      {"8|A|Y|\"OPEN", "menu-items.txt:2: a quoted text without its closing quote"},
      {"8|A|Y|5 \xE2\x82\xAC", "menu-items.txt:2: the character U+20AC has no place in the character set"},
  };
  for (const auto& [line, message] : cases) EXPECT_EQ(error_of(std::string("1|A|Y|FIRST\n") + line + "\n"), message);
}

// The demo's menus, as the programs list them; `letters` when the menu also
// takes field numbers or digits of its own.
struct Menu {
  const char* name;
  // Item numbers, used as the second subscript of text_table. An item may appear in several menus,
  // as 78 does.
  std::vector<int> items;
  bool letters;
};

TEST(MenuItems, DemoCodesAreUniqueInEveryMenu) {
  const Menu menus[] = {
      {"entry", {8, 41, 40, 16, 23, 14, 31, 36, 34, 12, 30, 11, 76}, false},
      {"cancel", {22, 35, 10, 33, 39, 43, 78}, true},
      {"options of data entry", {35, 33, 13, 26, 43, 28, 37, 17, 75, 11, 51, 18}, true},
      {"options of reports", {35, 33, 26, 43, 12, 28, 37, 17, 75, 11, 51, 30, 78, 76}, true},
      {"output, extract", {74, 77, 42, 50, 20, 34, 76}, false},
      {"output, move/copy", {74, 77, 42, 50, 67, 34, 76}, false},
      {"output, report", {74, 77, 42, 50, 21, 34, 78, 76}, false},
      {"multi-record update", {40, 14, 24, 33, 76}, false},
      {"sort order", {9, 15, 10, 32, 25, 12, 38, 78}, true},
      {"layout", {25, 19, 29, 39, 78}, true},
      {"totals", {44, 45, 46, 38, 78}, true},
      {"report type", {47, 48, 49, 78}, false},
      {"selection display", {31, 61, 78}, true},
      {"report output", {74, 77, 42, 50, 21, 78}, false},
      {"form output", {74, 77, 78}, false},
      {"file browser", {59, 60, 61, 34, 62, 78}, true},
      {"help pages", {60, 61, 34, 78, 76}, true},
  };
  CommonState st = sized();
  read_menu_items(demo_file("menu-items.txt"), "menu-items.txt", st);
  for (const Menu& m : menus) {
    // The set starts empty for each menu, so two menus may use the same code but one menu may not
    // use it twice.
    std::set<std::string> codes;
    for (int i : m.items) {
      const std::string& code = st.text_table(1, i);
      EXPECT_EQ(st.text_table(3, i), "Y") << "item " << i;
      // insert returns false in second when the code is already in the set.
      EXPECT_TRUE(codes.insert(code).second) << m.name << ": code " << code << " of item " << i << " is not unique";
      if (m.letters) {
        // The cast matters because isalpha is undefined for negative values, which a plain char
        // above 127 can have.
        for (char c : code) EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(c))) << m.name << ": item " << i;
      }
      // Code, one more column and text must fit in 18. Code A with ADD RECORDS takes 1 + 1 + 11 =
      // 13, and a two-character code leaves 15 for its text.
      EXPECT_LE(code.size() + 1 + st.text_table(2, i).size(), 18u) << "item " << i << " does not fit its cell";
    }
  }
}

}  // namespace
}  // namespace zel
