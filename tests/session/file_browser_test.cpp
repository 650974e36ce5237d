// The file browser and the help menu on the demo home through the zel
// binary: another view's records in a corner window over the entry form,
// the keys of the browser, the file list, the key search, the function-key
// bindings, the refusal of views the access name does not have, damaged
// files, and the tutorial and procedure pages of the help menu.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "monkey/view_check.h"
#include "zel_session.h"

namespace zel {
namespace {

// The rows of a screen (row 1 first).
std::vector<std::string> rows(const std::string& screen) {
  std::vector<std::string> out;
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  out.resize(25);
  return out;
}
std::string row(const std::string& screen, int r) { return rows(screen).at(static_cast<std::size_t>(r - 1)); }

// The ORDERS entry menu of the access name, then the browser on CUST.
std::string orders_entry(const std::string& access = "demo") { return access + "{ENTER}1orders{ENTER}1"; }
const std::string kBrowseCust = "Bcust{ENTER}{ENTER}";

class FileBrowser : public Session {
 protected:
  std::string file(const std::string& name) const {
    std::ifstream in(home() / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::string read_demo(const std::string& name) {
    std::ifstream in(fs::path(ZEL_DEMO_DIR) / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream(home() / name, std::ios::binary | std::ios::trunc) << bytes;
  }
};

TEST_F(FileBrowser, WindowStepsMovesScrollsAndClearsOverTheEntryForm) {
  ASSERT_EQ(run(orders_entry() + kBrowseCust + "{SNAP}N{SNAP}PP{SNAP}4{SNAP}{DOWN}{SNAP}{UP}{SNAP}2{SNAP}" +
                "{ALT-5}{SNAP}{F5}{SNAP}R{SNAP}"),
            3);
  EXPECT_EQ(read("stderr"), "");
  const std::vector<std::string> s = screens();
  ASSERT_GE(s.size(), 10u);
  // Corner 1: from row 2 at the window's left column, the file named above.
  EXPECT_TRUE(shows(row(s[0], 1), "CUST")) << s[0];
  EXPECT_EQ(row(s[0], 2).rfind("│CUSTOMER NO.: 10001 ", 0), 0u) << s[0];
  EXPECT_TRUE(shows(row(s[0], 3), "│NAME:         ANNA KLEIN  ")) << s[0];
  EXPECT_TRUE(shows(row(s[0], 9), "QUANTITY:")) << "the form stays below the window\n" << s[0];
  EXPECT_TRUE(shows(row(s[0], 21), "USE ARROWS ←↨→ TO SCROLL FIELDS, PRESS  F5  Key  TO CLEAR WINDOW(S)"));
  EXPECT_TRUE(shows(row(s[0], 22), "♦2 ENTER =>__         O-OTHER FILE       N-NEXT"));
  EXPECT_TRUE(shows(row(s[0], 23), "34"));
  EXPECT_TRUE(shows(row(s[0], 25), "PRESS  ALT  Key AND A NUMBER (1-8) FOR BACKGROUND COLOR"));
  // Next, previous; before the first record nothing moves.
  EXPECT_TRUE(shows(row(s[1], 2), "CUSTOMER NO.: 10008"));
  EXPECT_TRUE(shows(row(s[2], 2), "CUSTOMER NO.: 10001"));
  // Corner 4: the right half, its last line two rows above the message
  // area, each line after a frame character.
  EXPECT_TRUE(shows(row(s[3], 12), "CUST")) << s[3];
  EXPECT_TRUE(shows(row(s[3], 13), "│ CUSTOMER NO.: 10001")) << s[3];
  EXPECT_TRUE(shows(row(s[3], 19), "│ BALANCE:      4305.84")) << s[3];
  EXPECT_TRUE(shows(row(s[3], 23), "3♦"));
  // The next seven fields, and back to the first.
  EXPECT_TRUE(shows(row(s[4], 13), "│ SINCE: 09/04/2008"));
  EXPECT_TRUE(shows(row(s[4], 14), "│ RATING (A/B/C): C"));
  EXPECT_TRUE(shows(row(s[5], 13), "│ CUSTOMER NO.: 10001"));
  // Corner 2: the top right.
  EXPECT_TRUE(shows(row(s[6], 2), "│ CUSTOMER NO.: 10001")) << s[6];
  EXPECT_TRUE(shows(row(s[6], 22), "1♦"));
  // F5 clears every window; R gives the entry menu back on the form.
  EXPECT_TRUE(shows(row(s[8], 2), "│                 ")) << s[8];
  EXPECT_FALSE(shows(s[8], "ANNA KLEIN"));
  EXPECT_TRUE(shows(s[9], "A-ADD RECORDS")) << s[9];
  EXPECT_TRUE(shows(s[9], "ORDER NO.:    ______"));
}

TEST_F(FileBrowser, CornerThreeAndTheRestOfLongLines) {
  // The tutorial's lines are longer than the window: the right arrow shows
  // what lies beyond it; a short line stays as it is.
  ASSERT_EQ(run(orders_entry() + "Bhelpuser3{SNAP}{RIGHT}{SNAP}N{SNAP}"), 3);
  const std::vector<std::string> s = screens();
  ASSERT_GE(s.size(), 3u);
  EXPECT_TRUE(shows(row(s[0], 12), "HELPUSER")) << s[0];
  EXPECT_EQ(row(s[0], 13).rfind("│PAGE: 01 ", 0), 0u) << s[0];
  EXPECT_EQ(row(s[0], 15).rfind("│zel keeps your records in views. A vie", 0), 0u) << s[0];
  EXPECT_EQ(row(s[0], 19).rfind("│This tutorial takes you from the start", 0), 0u) << s[0];
  EXPECT_EQ(row(s[1], 13).rfind("│PAGE: 01 ", 0), 0u) << s[1];
  EXPECT_EQ(row(s[1], 15).rfind("│w is a form of numbered fields on     ", 0), 0u) << s[1];
  EXPECT_TRUE(shows(row(s[2], 14), "TOPIC: THE ACCESS NAME")) << "the next record shows lines from the start\n" << s[2];
}

TEST_F(FileBrowser, ColoursOfTheWindow) {
  // The colours are not in the text of the screen; the window still shows
  // after every Alt key and after Alt-8 (black on white).
  ASSERT_EQ(run(orders_entry() + kBrowseCust + "{ALT-2}{ALT-8}{ALT-9}{SNAP}"), 3);
  EXPECT_TRUE(shows(row(screens().at(0), 2), "CUSTOMER NO.: 10001"));
}

TEST_F(FileBrowser, KeySearchBindingAndSwitchingBackWithF7) {
  const std::string keys = orders_entry() + kBrowseCust + "S10050{ENTER}{SNAP}S99{ENTER}{SNAP} " +
                           "K{F7}{SNAP}Oorders{ENTER}{ENTER}{SNAP}{F7}{SNAP}{F8}{SNAP}R" +
                           // the binding stays after the browser: straight to CUST with F7
                           "Borders{ENTER}{ENTER}{F7}{SNAP}R" +
                           // and an empty name opens the file browsed last
                           "B{ENTER}{SNAP}R" +
                           // the view is still ORDERS, its records found by key
                           "F500104{ENTER}{SNAP}E";
  ASSERT_EQ(run(keys), 3);
  EXPECT_EQ(read("stderr"), "");
  const std::vector<std::string> s = screens();
  ASSERT_GE(s.size(), 9u);
  EXPECT_TRUE(shows(row(s[0], 2), "CUSTOMER NO.: 10050")) << s[0];
  EXPECT_TRUE(shows(row(s[0], 3), "HENRY NASH"));
  EXPECT_TRUE(shows(s[1], "69-NO RECORD OF CUST HAS A KEY BEGINNING WITH 99")) << s[1];
  EXPECT_TRUE(shows(row(s[2], 24), "F7-CUST")) << s[2];
  EXPECT_TRUE(shows(row(s[3], 2), "ORDER NO.:    500101")) << s[3];
  EXPECT_TRUE(shows(row(s[3], 24), "F7-CUST"));
  EXPECT_TRUE(shows(row(s[4], 2), "CUSTOMER NO.: 10001")) << s[4];
  EXPECT_TRUE(shows(row(s[5], 2), "CUSTOMER NO.: 10001")) << "F8 is bound to nothing\n" << s[5];
  EXPECT_TRUE(shows(row(s[6], 2), "CUSTOMER NO.: 10001")) << s[6];
  EXPECT_TRUE(shows(row(s[7], 2), "CUSTOMER NO.: 10001")) << s[7];
  EXPECT_TRUE(shows(s[8], "ORDER NO.:    500104")) << s[8];
  EXPECT_TRUE(shows(s[8], "CUSTOMER NO.: 10134"));
  EXPECT_TRUE(shows(s[8], "A-ADD RECORDS"));
  // The browsed file is untouched; the view's files are sound.
  EXPECT_EQ(file("B/CUST.DAT"), read_demo("B/CUST.DAT"));
  EXPECT_EQ(file("B/CUST.IND"), read_demo("B/CUST.IND"));
  EXPECT_EQ(view_problems(home(), "ORDERS"), std::vector<std::string>{});
}

TEST_F(FileBrowser, FileListOffersTheViewsOfTheAccessName) {
  ASSERT_EQ(run(orders_entry() + "BS{ENTER}{SNAP}{DOWN}{SNAP}{UP}{UP}{SNAP}{DOWN}{DOWN}{ENTER}{SNAP}"), 3);
  const std::vector<std::string> s = screens();
  ASSERT_GE(s.size(), 4u);
  EXPECT_TRUE(shows(row(s[0], 21), "USE ARROWS (↨) TO SCROLL NAMES,       PRESS ◄─┘ KEY TO SELECT NAME")) << s[0];
  EXPECT_TRUE(shows(row(s[0], 22), "ENTER FILE NAME =>CUST  by  CUSTOMER NO.")) << s[0];
  EXPECT_TRUE(shows(row(s[1], 22), "=>CUSTALT  by  CUSTOMER NO.")) << s[1];
  EXPECT_TRUE(shows(row(s[2], 22), "=>CUSTCITY  by  CITY")) << "up from the first wraps to the last\n" << s[2];
  // The alternate screen shows its own fields of the customers.
  EXPECT_TRUE(shows(row(s[3], 2), "CUSTOMER NO.: 10001")) << s[3];
  EXPECT_TRUE(shows(row(s[3], 4), "CITY:         SALEM")) << s[3];
  EXPECT_TRUE(shows(row(s[3], 6), "PHONE:        866-149-2186")) << s[3];
  EXPECT_FALSE(shows(s[3], "STREET:"));
}

TEST_F(FileBrowser, ViewsOfOtherAccessNamesAndBadNamesAreRefused) {
  // VIEW may browse CUST and ORDERS, not CUSTALT (registered for DEMO);
  // the report procedure MONTHLY is no view to browse; "." and drives are
  // refused; the help files are open to every access name.
  ASSERT_EQ(run(orders_entry("view") + "Bcustalt{ENTER}{SNAP} monthly{ENTER}{SNAP} nosuch{ENTER}{SNAP} " +
                "cust.dat{SNAP} b:cust{ENTER}{SNAP} helpuser{SNAP}"),
            3);
  EXPECT_EQ(read("stderr"), "");
  const std::vector<std::string> s = screens();
  ASSERT_GE(s.size(), 6u);
  EXPECT_TRUE(shows(s[0], "71-CUSTALT IS USED BY OTHER ACCESS NAMES: NOT SHOWN")) << s[0];
  EXPECT_TRUE(shows(s[1], "72-MONTHLY HAS NO REFERENCE IN ADMINISTRATION FILE: NOT SHOWN")) << s[1];
  EXPECT_TRUE(shows(s[2], "72-NOSUCH HAS NO REFERENCE IN ADMINISTRATION FILE")) << s[2];
  EXPECT_TRUE(shows(s[3], "73-CUST.DAT IS NOT A FILE NAME")) << s[3];
  EXPECT_TRUE(shows(s[4], "73-B:CUST IS NOT A FILE NAME")) << s[4];
  EXPECT_TRUE(shows(row(s[5], 2), "│PAGE: 01 ")) << s[5];
  EXPECT_TRUE(shows(row(s[5], 3), "│TOPIC: WELCOME TO ZEL")) << s[5];
}

TEST_F(FileBrowser, EmptyDamagedAndMissingFilesGiveNumberedMessages) {
  // From the customers' entry menu, ORDERS is browsed: without its control
  // file it holds no record.
  const std::string cust_entry = "demo{ENTER}1cust{ENTER}1";
  const std::string browse = "Borders{ENTER}{ENTER}";
  const std::string dat = file("B/ORDERS.DAT");
  std::filesystem::remove(home() / "B" / "ORDERS.CTL");
  ASSERT_EQ(run(cust_entry + browse + "{SNAP} {SNAP}"), 3);
  std::vector<std::string> s = screens();
  ASSERT_GE(s.size(), 2u);
  EXPECT_TRUE(shows(s[0], "04-NOTE: B:ORDERS IS EMPTY")) << s[0];
  EXPECT_TRUE(shows(s[1], "56-B:ORDERS IS EMPTY OR INCOMPATIBLE WITH SCREEN FILE")) << s[1];

  // A record number in the index beyond the data file.
  std::filesystem::copy_file(fs::path(ZEL_DEMO_DIR) / "B" / "ORDERS.CTL", home() / "B" / "ORDERS.CTL");
  std::string ind = file("B/ORDERS.IND");
  ind[0] = static_cast<char>(0xE7);  // id 999
  ind[1] = 3;
  put("B/ORDERS.IND", ind);
  ASSERT_EQ(run(cust_entry + browse + "{SNAP} {SNAP}"), 3);
  s = screens();
  EXPECT_TRUE(shows(s[0], "36- 1  999  BAD DATA")) << s[0];
  EXPECT_TRUE(shows(s[1], "ENTER =>")) << s[1];

  // A data file shorter than its control file says; a screen file that is
  // damaged; a screen file that is not there.
  put("B/ORDERS.IND", read_demo("B/ORDERS.IND"));
  put("B/ORDERS.DAT", dat.substr(0, 100));
  ASSERT_EQ(run(cust_entry + browse + "{SNAP}"), 3);
  EXPECT_TRUE(shows(screens().at(0), "56-B:ORDERS IS EMPTY OR INCOMPATIBLE WITH SCREEN FILE"));
  put("B/ORDERS.DAT", dat);
  put("B/ORDERS.SCR", "3,4,6,1,2,2,0,0,1,1,0,0,0,0,0,0,\"ORDER NO.:    \"\r\n\")N\",\"\",\"\"\r\n7,4,x");
  ASSERT_EQ(run(cust_entry + browse + "{SNAP}"), 3);
  EXPECT_TRUE(shows(screens().at(0), "56-B:ORDERS IS EMPTY OR INCOMPATIBLE WITH SCREEN FILE"));
  std::filesystem::remove(home() / "C" / "HELPUSER.SCR");
  ASSERT_EQ(run(cust_entry + "Bhelpuser{SNAP} {SNAP}"), 3);
  s = screens();
  EXPECT_TRUE(shows(s[0], "74-C:HELPUSER.SCR CANNOT BE FOUND")) << s[0];
  EXPECT_TRUE(shows(s[1], "ENTER FILE NAME =>")) << s[1];
}

TEST_F(FileBrowser, AKeyFieldByName) {
  // The optional field name: the key of the view by its label; a label of
  // a field that is not indexed is refused with message 75.
  ASSERT_EQ(run(orders_entry() + "Bcust{ENTER}customer no.{SNAP}S10099{ENTER}{SNAP}O" +
                "cust{ENTER}name{ENTER}{SNAP} :{ENTER}{SNAP}"),
            3);
  const std::vector<std::string> s = screens();
  ASSERT_GE(s.size(), 4u);
  EXPECT_TRUE(shows(row(s[0], 2), "CUSTOMER NO.: 10001")) << s[0];
  EXPECT_TRUE(shows(row(s[1], 3), "OLGA SMITH")) << s[1];
  EXPECT_TRUE(shows(s[2], "67-NAME: IS NOT AN INDEXED FIELD OF B:CUST")) << s[2];
}

TEST_F(FileBrowser, HelpMenuPagesThroughTheTutorialAndTheProcedure) {
  std::string keys = "demo{ENTER}6{SNAP}1{SNAP}";
  for (int page = 2; page <= 15; ++page) keys += "N{SNAP}";  // the 15th: the first again
  keys += "P{SNAP}S07{ENTER}{SNAP}P{SNAP}{F1}{SNAP}E{SNAP}3{SNAP}{F2}x{SNAP}4{SNAP}";
  ASSERT_EQ(run(keys), 3);
  EXPECT_EQ(read("stderr"), "");
  const std::vector<std::string> s = screens();
  ASSERT_EQ(s.size(), 25u);
  EXPECT_TRUE(shows(row(s[0], 7), "HELP MENU"));
  EXPECT_TRUE(shows(row(s[0], 9), "│1. TUTORIAL               │"));
  EXPECT_TRUE(shows(row(s[0], 12), "│4. END                    │"));
  EXPECT_TRUE(shows(row(s[0], 14), "OPTION =>"));
  const char* topics[] = {"WELCOME TO ZEL",      "THE ACCESS NAME",     "CHOOSING A VIEW",
                          "ADDING A RECORD",     "FINDING AND CHANGING", "LOOKING AT CUSTOMERS WHILE YOU TYPE",
                          "CHOOSING RECORDS: THE QUERY", "THE SORT ORDER", "A REPORT ON THE SCREEN",
                          "A PRINTED REPORT",    "ENDING YOUR WORK",    "YOUR FIRST VIEW",
                          "A FIELD MORE: CHANGING A VIEW", "WHERE TO READ MORE"};
  for (int page = 1; page <= 14; ++page) {
    SCOPED_TRACE(page);
    const std::string& shown = s[static_cast<std::size_t>(page)];
    char key[3] = {static_cast<char>('0' + page / 10), static_cast<char>('0' + page % 10), 0};
    EXPECT_TRUE(shows(row(shown, 2), std::string("PAGE: ") + key + "  TOPIC: " + topics[page - 1])) << shown;
    EXPECT_TRUE(shows(row(shown, 2), "*** TUTORIAL ***"));
    EXPECT_TRUE(shows(row(shown, 22), "N-NEXT             P-PREVIOUS         S-SELECT"));
  }
  EXPECT_TRUE(shows(row(s[15], 2), "PAGE: 01")) << "after the last page the first";
  EXPECT_TRUE(shows(row(s[16], 2), "PAGE: 01")) << "nothing before the first";
  EXPECT_TRUE(shows(row(s[17], 2), "PAGE: 07")) << s[17];
  EXPECT_TRUE(shows(row(s[18], 2), "PAGE: 06"));
  EXPECT_TRUE(shows(row(s[19], 2), "PAGE: 01"));
  EXPECT_TRUE(shows(s[20], "OPTION =>"));
  EXPECT_TRUE(shows(row(s[21], 2), "TOPIC: THE DAY, THE MONTH, THE BACKUP")) << s[21];
  EXPECT_TRUE(shows(row(s[21], 2), "*** PROCEDURE ***"));
  EXPECT_TRUE(shows(s[21], "daily entry of the orders"));
  EXPECT_TRUE(shows(s[22], "OPTION =>"));  // F2 closed it; x is no option
  EXPECT_TRUE(shows(s[23], "OPTION =>_")) << s[23];
  EXPECT_TRUE(shows(s[23], "TOP MENU"));
}

TEST_F(FileBrowser, HelpMenuShowsAViewOfTheUserAndSurvivesAMissingTutorial) {
  std::filesystem::remove(home() / "C" / "HELPUSER.SCR");
  ASSERT_EQ(run("demo{ENTER}61{SNAP} 2orders{ENTER}{ENTER}{SNAP}N{SNAP}{F3}{SNAP}"), 3);
  const std::vector<std::string> s = screens();
  ASSERT_GE(s.size(), 4u);
  EXPECT_TRUE(shows(s[0], "74-C:HELPUSER.SCR CANNOT BE FOUND")) << s[0];
  EXPECT_TRUE(shows(s[1], "ORDER NO.:    500101")) << s[1];
  EXPECT_TRUE(shows(s[1], "STATUS (O/S/C): S"));
  EXPECT_FALSE(shows(s[1], "_____")) << "a record read is not an input form";
  EXPECT_TRUE(shows(s[2], "ORDER NO.:    500104"));
  EXPECT_TRUE(shows(s[3], "TOP MENU"));
}

}  // namespace
}  // namespace zel
