// The list of an access name's views and the selection menu over it.

#include <gtest/gtest.h>

#include <fstream>

#include "hub/view_prompt.h"
#include "shared/views/adm_record.h"
#include "shared/state/convert.h"
#include "test_host.h"

namespace zel {
namespace {

// An administration file with `n` master views CUST1 .. CUSTn of DEMO.
void write_adm(const TestHost& t, int n, bool first_unwritten = false) {
  std::ofstream adm(t.home().path() / "C" / "SCREEN.ADM", std::ios::binary);
  if (first_unwritten) adm << std::string(80, '\0');
  for (int i = 1; i <= n; ++i) {
    const std::string name = "B:CUST" + std::to_string(i);
    adm << untie_adm_record({name, name, "DEMO", "AL", "NUMBER", int16_bytes(4), "VIEW " + std::to_string(i)});
  }
}

void prepare(TestHost& t) {
  CommonState& st = t.state();
  st.access_name = "DEMO";
  st.data_drive = "B";
  st.last_drive = "C";
  st.cfg_file_limit = 50;
  st.activity = 1;
  st.title = " *** DATA ENTRY & AD_HOC REPORT *** ";
}

TEST(SelectionMenu, AnEmptyListEndsWithMessage128) {
  TestHost t("x");
  prepare(t);
  write_adm(t, 3, /*first_unwritten=*/true);
  build_view_list(t.host());
  EXPECT_EQ(t.state().access_count, 0);
  EXPECT_EQ(selection_menu(t.host()).error_flag, 2);
  EXPECT_NE(t.row(22).find("128- CANNOT PROCESS REQUEST WITH CURRENT ACCESS NAME"), std::string::npos);
}

TEST(SelectionMenu, ElevenViewsArePagedByTen) {
  TestHost t;
  prepare(t);
  write_adm(t, 11);
  build_view_list(t.host());
  ASSERT_EQ(t.state().access_count, 11);
  // Snapshots of the pages as the keys page through them.
  std::vector<std::string> pages;
  Machine& m = t.host().machine();
  m.keyboard = std::make_unique<KeyScript>(parse_key_script("{SNAP}{PGDN}{SNAP}{PGUP}{PGUP}{SNAP}E{ENTER}"),
                                           [&](const Screen& s) { pages.push_back(s.as_text()); });
  EXPECT_EQ(selection_menu(t.host()).error_flag, 2);
  ASSERT_EQ(pages.size(), 3u);
  auto has = [](const std::string& page, const std::string& text) { return page.find(text) != std::string::npos; };
  EXPECT_TRUE(has(pages[0], "PRESS  PgUp/PgDn  KEYS TO SCROLL"));
  EXPECT_TRUE(has(pages[0], " 1. CUST1 by NUMBER"));
  EXPECT_TRUE(has(pages[0], "10. CUST10 by NUMBER"));
  EXPECT_FALSE(has(pages[0], "11. CUST11"));
  EXPECT_TRUE(has(pages[0], "OPTION =>__"));  // two characters for more than nine entries
  EXPECT_TRUE(has(pages[1], "11. CUST11 by NUMBER"));
  EXPECT_FALSE(has(pages[1], " 1. CUST1 "));
  // PgUp back to the first page, then PgUp on it shows the last ten: 2 to 11.
  EXPECT_TRUE(has(pages[2], " 2. CUST2 by NUMBER"));
  EXPECT_TRUE(has(pages[2], "11. CUST11 by NUMBER"));
  EXPECT_FALSE(has(pages[2], " 1. CUST1 "));
}

// The stored drive of a chosen entry is replaced: by data_drive without a
// question, or by the drive the user names.
TEST(SelectionMenu, TheDataDriveIsNeverAsked) {
  struct Case { const char* data_drive; const char* keys; bool asked; };
  for (Case c : {Case{"B", "1", false}, Case{" ", "1b", true}}) {
    TestHost t(c.keys);
    prepare(t);
    t.state().data_drive = c.data_drive;
    {
      std::ofstream adm(t.home().path() / "C" / "SCREEN.ADM", std::ios::binary);
      adm << untie_adm_record({"A:CUST1", "A:CUST1", "DEMO", "AL", "NUMBER", int16_bytes(4), "VIEW 1"});
    }
    std::ofstream(t.home().path() / "B" / "CUST1.SCR", std::ios::binary)
        << "3,4,4,1,2,2,0,0,1,1,0,0,0,0,0,0,\"NUMBER: \"\r\n\"\",\"\",\"\"\r\n";
    build_view_list(t.host());
    EXPECT_EQ(selection_menu(t.host()).error_flag, 0) << c.data_drive;
    EXPECT_EQ(t.state().scr_name, "B:CUST1.SCR") << c.data_drive;
    EXPECT_EQ(t.state().dat_name, "B:CUST1.DAT") << c.data_drive;
    EXPECT_EQ(t.row(22).find("ENTER DRIVE (A-C) =>") != std::string::npos, c.asked) << c.data_drive;
  }
}

TEST(ViewPrompt, LAloneListsAndLxIsAName) {
  struct Case { const char* keys; int activity; const char* scr_name; };
  for (Case c : {Case{"L{ENTER}", 2, ""}, Case{"l  {ENTER}", 2, ""}, Case{"S{ENTER}", 1, ""},
                 Case{"lx{ENTER}", 0, "B:LX.SCR"}, Case{"abcdefghi", 0, "B:ABCDEFGH.SCR"}}) {
    TestHost t(c.keys);
    prepare(t);
    const ViewPromptResult r = view_name_prompt(t.host(), "SCREEN", true);
    EXPECT_FALSE(r.ended) << c.keys;
    EXPECT_EQ(t.state().activity, c.activity) << c.keys;
    EXPECT_EQ(t.state().scr_name, c.scr_name) << c.keys;
  }
}

}  // namespace
}  // namespace zel
