// Building the lookup table: the keys of the lookup file in bands, shared
// band sets, the copy positions, and messages 27 to 30 with the question.

#include "shared/lookup/lookup_check.h"
#include "lookup_fixture.h"
#include "outside/menu_items.h"
#include "shared/screen/help_viewer.h"

namespace zel {
namespace {

const std::string k30 = "30-LOOKUP_EDIT CANNOT BE PERFORMED ON FIELD CUSTOMER:";
const std::string kQuestion = "DO YOU WANT TO CONTINUE ? (Y/N)";

TEST(LookupTable, TheKeysOfTheFileFillBandsInKeyOrder) {
  LookupHome h;
  CommonState& st = h.st();
  st.lookup_last = 7;  // 30 customers: four full bands and two entries in a fifth
  ASSERT_TRUE(h.read(2, "LOOKUP CUSTOMER NO. IN-FILE CUST COPY NAME,CITY"));
  ASSERT_EQ(h.build(), 0);
  EXPECT_EQ(st.stmt_desc(3, 2, 2), lookup_state::kLoaded);
  EXPECT_EQ(st.stmt_desc(1, 1, 2), 1);
  EXPECT_EQ(st.stmt_desc(2, 1, 2), 7);
  EXPECT_EQ(st.stmt_desc(1, 2, 2), 1 + 4 * 7);
  EXPECT_EQ(st.stmt_desc(2, 2, 2), 2);
  EXPECT_EQ(h.entries(2), h.customers());
  for (int r = 1; r <= 7; ++r) EXPECT_EQ(st.lookup_text(r).size(), 35u) << r;
  EXPECT_EQ(st.lookup_text(7).substr(28), std::string(7, ' '));  // the unfinished band is blank below
  // The key is first in CUST's index text; the copies lie at the record
  // positions of NAME and CITY in CUST, as long as both fields allow.
  EXPECT_EQ(st.lookup_file(1, 3), 1);
  EXPECT_EQ(st.lookup_map(1, 1, 3), 6);
  EXPECT_EQ(st.lookup_map(1, 1, 2), 24);
  EXPECT_EQ(st.lookup_map(2, 1, 3), 54);
  EXPECT_EQ(st.lookup_map(2, 1, 2), 16);
  EXPECT_EQ(st.lookup_info(1, 1), 21);  // CUST's index text: the key and CITY
  EXPECT_EQ(st.lookup_info(1, 2), 104);
}

TEST(LookupTable, TwoLookupsOfOneKeyShareTheirBandsAndAnotherFileFollows) {
  LookupHome h;
  CommonState& st = h.st();
  ASSERT_TRUE(h.read(2, "LOOKUP CUSTOMER NO. IN-FILE CUST COPY NAME"));
  ASSERT_TRUE(h.read(1, "LOOKUP ORDER NO. IN-FILE ORDERS"));
  ASSERT_TRUE(h.read(5, "LOOKUP CUSTOMER NO. IN FILE B:CUST COPY CITY"));
  ASSERT_EQ(h.build(), 0);
  for (int a = 1; a <= 3; ++a)
    for (int s = 1; s <= 2; ++s) EXPECT_EQ(st.stmt_desc(a, s, 5), st.stmt_desc(a, s, 2)) << a << s;
  EXPECT_EQ(st.stmt_desc(1, 1, 1), 1 + 7);  // the orders after the one band of customers
  EXPECT_EQ(h.entries(1).size(), 40u);
  EXPECT_EQ(h.entries(1).front().second, "500101");
  // Each keeps its own copy: CITY at 54 for the third definition.
  EXPECT_EQ(st.lookup_map(1, 3, 3), 54);
  EXPECT_EQ(st.lookup_map(1, 3, 2), 16);
}

// The keys come from the alternate's .INS and .CTS; the fields copied lie
// where its master's screen puts them, in its master's data file.
TEST(LookupTable, AnAlternateScreenIsReadThroughItsOwnIndexAndControlFiles) {
  LookupHome h;
  h.adm({LookupHome::record("B:CUST", "B:CUSTALT", "DEMO", 5)});
  fs::copy_file(h.b() / "CUST.CTL", h.b() / "CUSTALT.CTS");
  fs::copy_file(h.b() / "CUST.IND", h.b() / "CUSTALT.INS");
  h.st().field_label(5) = "PHONE: ";
  ASSERT_TRUE(h.read(2, "LOOKUP CUSTOMER NO. IN-FILE CUST COPY NAME, PHONE"));
  EXPECT_EQ(h.st().lookup_name(1, lookup_data_column(h.st())), "B:CUST    ");
  fs::remove(h.b() / "CUST.IND");
  ASSERT_EQ(h.build(), 0);
  EXPECT_EQ(h.entries(2), h.customers());
  EXPECT_EQ(h.st().lookup_map(2, 1, 3), 72);  // PHONE in CUST, not the 30th byte CUSTALT's order gives
  EXPECT_EQ(h.st().lookup_info(1, 2), 104);
  int reached = 2;
  ASSERT_TRUE(check_lookup_at_entry(h.host(), 2, "10106", EntryWalk{reached, true}));
  EXPECT_EQ(h.st().field_value(3).substr(0, 11), "PAUL MORGAN");
  EXPECT_EQ(h.st().field_value(5), "413-551-36");
}

// A definition that cannot be loaded: its own message, then message 30 and
// the question; Y opens the view without the lookup, N rejects it, F1
// cancels.
TEST(LookupTable, ALookupThatCannotBeLoadedAsksWhetherToGoOn) {
  struct Case {
    const char* name;
    std::function<void(LookupHome&)> spoil;  // after the definition is read
    const char* message;
    int messages = 1;  // before message 30
  };
  const auto write = [](const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
  };
  for (const Case& c : {
           Case{"screen missing", [](LookupHome& h) { fs::remove(h.b() / "CUST.SCR"); },
                "27-CANNOT READ LOOKUP SCREEN B:CUST"},
           Case{"copy missing in the file", [](LookupHome& h) { h.st().lookup_name(1, 3) = "NOTE"; },
                " 27- CANNOT FIND NOTE IN FILE B:CUST", 2},
           Case{"key length of SCREEN.ADM differs", [](LookupHome& h) { h.st().lookup_file(1, 2) = 8; },
                "28-B:CUST IS EMPTY OR INCORRECT LOOKUP"},
           Case{"emptied since", [&](LookupHome& h) { write(h.b() / "CUST.CTL", " 5  0  0  40  1  0 \r\n"); },
                "28-B:CUST IS EMPTY OR INCORRECT LOOKUP"},
           Case{"group table garbled",
                [&](LookupHome& h) {
                  std::string ctl = file_text(h.b() / "CUST.CTL");
                  ctl.replace(ctl.find("\r\n") + 2 + 10, 5, "    7");  // group 1 points at group 7
                  write(h.b() / "CUST.CTL", ctl);
                },
                "06-CANNOT READ B:CUST"},
           Case{"index truncated", [&](LookupHome& h) { write(h.b() / "CUST.IND", ""); }, "06-CANNOT READ B:CUST"},
           Case{"table too small",
                [](LookupHome& h) {
                  h.st().lookup_last = 7;  // five bands of 7 characters
                  h.st().lookup_space = 34;
                },
                "29-LOOKUP TABLE IS FULL B:CUST- IGNORED"},
       }) {
    for (const auto& [answer, flag] : {std::pair{"Y", 0}, std::pair{"N", 1}, std::pair{"{F1}", 2}, std::pair{"{F2}", 2}}) {
      LookupHome h;
      ASSERT_TRUE(h.read(2, "LOOKUP CUSTOMER NO. IN-FILE CUST COPY NAME")) << c.name;
      c.spoil(h);
      std::string keys;
      for (int m = 0; m < c.messages; ++m) keys += "{SNAP} ";
      EXPECT_EQ(h.build(keys + "{SNAP}X" + answer), flag) << c.name << " " << answer;
      ASSERT_EQ(h.snaps.size(), static_cast<std::size_t>(c.messages) + 1) << c.name;
      EXPECT_TRUE(shows(h.snaps[0], c.message)) << c.name << "\n" << h.snaps[0];
      EXPECT_TRUE(shows(h.snaps.back(), k30)) << c.name << "\n" << h.snaps.back();
      EXPECT_TRUE(shows(h.snaps.back(), kQuestion)) << c.name;
      EXPECT_EQ(h.st().stmt_desc(3, 2, 2), lookup_state::kNone) << c.name;
      EXPECT_EQ(lookup_entry_count(h.st(), 2), 0) << c.name;
    }
  }
}

TEST(LookupTable, AKeyLengthInSCREENADMOtherThanTheControlFilesGetsMessage28) {
  LookupHome h;
  h.adm({LookupHome::record("B:CUST", "B:CUST", "DEMO", 6)});
  ASSERT_TRUE(h.read(2, "LOOKUP CUSTOMER NO. IN-FILE CUST"));
  EXPECT_EQ(h.st().lookup_file(1, 2), 8);
  EXPECT_EQ(h.build("{SNAP} {SNAP}Y"), 0);
  EXPECT_TRUE(shows(h.snaps.at(0), "28-B:CUST IS EMPTY OR INCORRECT LOOKUP"));
  EXPECT_TRUE(shows(h.snaps.at(1), k30));
}

TEST(LookupTable, F4WithoutHelpAsksAgainAndALaterLookupStillLoads) {
  LookupHome h;
  ASSERT_TRUE(h.read(2, "LOOKUP CUSTOMER NO. IN-FILE CUST"));
  ASSERT_TRUE(h.read(1, "LOOKUP ORDER NO. IN-FILE ORDERS"));
  h.st().lookup_space = 10;  // CUST fits, ORDERS does not
  h.st().help_available = 0;  // F4 without help asks again
  EXPECT_EQ(h.build("{SNAP} {F4}Y"), 0);
  EXPECT_TRUE(shows(h.snaps.at(0), "29-LOOKUP TABLE IS FULL B:ORDERS- IGNORED"));
  EXPECT_EQ(h.st().stmt_desc(3, 2, 2), lookup_state::kLoaded);
  EXPECT_EQ(h.st().stmt_desc(3, 2, 1), lookup_state::kNone);
}

TEST(LookupTable, HelpAtTheQuestionShowsItsPageThenTheReportsBeginAgain) {
  LookupHome h;
  fs::copy_file(fs::path(ZEL_DEMO_DIR) / "C" / "ZELHELP.HLP", h.t.home().path() / "C" / "ZELHELP.HLP");
  read_menu_items(file_text(fs::path(ZEL_DEMO_DIR) / "menu-items.txt"), "menu-items.txt", h.st());
  ASSERT_GT(load_help_topics(h.host()), 0);
  ASSERT_TRUE(h.read(2, "LOOKUP CUSTOMER NO. IN-FILE CUST"));
  fs::remove(h.b() / "CUST.SCR");
  EXPECT_EQ(h.build("{SNAP} {F4}{SNAP}R{SNAP}N"), 1);
  ASSERT_EQ(h.snaps.size(), 3u);
  EXPECT_TRUE(shows(h.snaps[1], "A LOOKUP THAT CANNOT WORK")) << h.snaps[1];
  EXPECT_FALSE(shows(h.snaps[2], "A LOOKUP THAT CANNOT WORK")) << "the frame is drawn afresh\n" << h.snaps[2];
  EXPECT_TRUE(shows(h.snaps[2], k30)) << h.snaps[2];
  EXPECT_TRUE(shows(h.snaps[2], kQuestion));
}

TEST(LookupTable, TheDemoConfigurationHoldsAFileAtTheRecordLimitWithALongKey) {
  LookupHome h;
  const CommonState& st = h.st();
  const long rows = st.lookup_last, bands = (32767 + rows - 1) / rows;
  EXPECT_LE(bands * 22, st.lookup_space) << "a 20-character key of 32,767 records must fit";
  EXPECT_EQ(st.lookup_text.upper(), st.lookup_last);
}

}  // namespace
}  // namespace zel
