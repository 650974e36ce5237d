// ZELHUB as a person meets it: from ZELTOP's menu to a view's data entry
// and ad hoc report menu, with every message for a wrong choice.

#include <gtest/gtest.h>

#include "zel_session.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

std::string file_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class HubSession : public Session {
 protected:
  // The bytes of the demo view files, to show that nothing was written.
  std::string view_files() const {
    std::string all;
    for (const char* f : {"CUST.DAT", "CUST.IND", "CUST.CTL", "ORDERS.DAT", "ORDERS.IND", "ORDERS.CTL"})
      all += file_bytes(home() / "B" / f);
    return all;
  }
};

TEST_F(HubSession, ATypedNameOpensTheViewAndItsMenu) {
  const std::string before = view_files();
  EXPECT_EQ(run("demo{ENTER}1{SNAP}cust{ENTER}{SNAP}5{SNAP}8"), 0);
  std::vector<std::string> s = screens();
  ASSERT_EQ(s.size(), 4u);
  EXPECT_TRUE(shows(s[0], "PRESS  F1  Key TO EXIT  *** DATA ENTRY & AD_HOC REPORT ***"));
  EXPECT_TRUE(shows(s[0], "ENTER SCREEN NAME =>________"));
  EXPECT_TRUE(shows(s[0], "( L - LIST OF EXISTING NAMES )"));
  EXPECT_TRUE(shows(s[1], " DATA ENTRY AND AD_HOC REPORT "));
  EXPECT_TRUE(shows(s[1], "│1. RECORD ENTRY & UPDATE (w/report)│"));
  EXPECT_TRUE(shows(s[1], "│5. END                             │"));
  EXPECT_TRUE(shows(s[1], "OPTION =>"));
  EXPECT_TRUE(shows(s[2], "│8. END"));  // END leads back to ZELTOP's menu
  EXPECT_EQ(view_files(), before);
  EXPECT_TRUE(fs::exists(home() / "C" / "LOGFILE.LOG"));  // created afresh with the view's files
}

TEST_F(HubSession, WrongNamesGetTheirMessages) {
  struct Case { const char* access; const char* name; const char* message; };
  for (Case c : {Case{"demo", "nosuch", "03-B:NOSUCH HAS NO REFERENCE IN ADMINISTRATION FILE"},
                 Case{"view", "custalt", "02-B:CUSTALT IS USED BY OTHER ACCESS NAMES"}}) {
    EXPECT_EQ(run(std::string(c.access) + "{ENTER}1" + c.name + "{ENTER}{SNAP} {SNAP}{F1}8"), 0) << c.name;
    std::vector<std::string> s = screens();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_TRUE(shows(s[0], c.message)) << s[0];
    EXPECT_TRUE(shows(s[0], "PRESS ANY KEY TO PROCEED"));
    EXPECT_TRUE(shows(s[1], "ENTER SCREEN NAME =>"));  // asked again
  }
}

TEST_F(HubSession, ListOfNamesAndSelectionMenu) {
  EXPECT_EQ(run("demo{ENTER}1L{ENTER}{SNAP}S{ENTER}{SNAP}3{SNAP}{F3}8"), 0);
  std::vector<std::string> s = screens();
  ASSERT_EQ(s.size(), 4u);
  EXPECT_TRUE(shows(s[0], "LIST OF EXISTING NAMES"));
  EXPECT_TRUE(shows(s[0], "CUST     -- AL (MASTER)"));
  EXPECT_TRUE(shows(s[0], "CUSTALT  -- AL (ALTERNATE)"));
  EXPECT_TRUE(shows(s[0], "LEGEND:  AL - ADD/UPDATE/BROWSE,  UP - UPDATE/BROWSE,  BR - BROWSE ONLY"));
  EXPECT_FALSE(shows(s[0], "MONTHLY"));  // report procedures are not listed
  EXPECT_TRUE(shows(s[0], "ENTER SCREEN NAME =>"));  // the list stays under the prompt
  EXPECT_TRUE(shows(s[1], "SELECTION MENU"));
  EXPECT_TRUE(shows(s[1], " 3. ORDERS by ORDER NO.       -- ADD, UPDATE, BROWSE "));
  EXPECT_TRUE(shows(s[1], " E. END"));
  EXPECT_TRUE(shows(s[1], "OPTION =>__"));
  EXPECT_TRUE(shows(s[2], "│1. RECORD ENTRY & UPDATE (w/report)│"));
}

// F4 at the prompt under the list of names gives the list back with the
// prompt; an access name that owns no view is told so instead of being
// shown an empty list.
TEST_F(HubSession, TheListOfNamesComesBackAfterHelpAndAnEmptyOneIsToldSo) {
  EXPECT_EQ(run("demo{ENTER}1L{ENTER}{SNAP}{F4}{SNAP}{F3}{SNAP}{F1}8"), 0);
  std::vector<std::string> s = screens();
  ASSERT_EQ(s.size(), 4u);
  EXPECT_TRUE(shows(s[0], "CUSTCITY -- AL (ALTERNATE)")) << s[0];
  EXPECT_TRUE(shows(s[1], "0.06 ")) << s[1];
  EXPECT_EQ(s[2], s[0]);

  EXPECT_EQ(run("nobo{ENTER}1L{ENTER}{SNAP} {SNAP}{F1}8"), 0);
  s = screens();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_TRUE(shows(s[0], "132-NO VIEW BELONGS TO ACCESS NAME NOBO, PRESS ANY KEY TO PROCEED")) << s[0];
  EXPECT_TRUE(shows(s[1], "ENTER SCREEN NAME =>")) << s[1];
  EXPECT_FALSE(shows(s[1], "LEGEND:")) << s[1];
}

TEST_F(HubSession, BrowseOnlyRefusesTheMultiRecordUpdate) {
  EXPECT_EQ(run("view{ENTER}1cust{ENTER}2{SNAP}5{SNAP}8"), 0);
  std::vector<std::string> s = screens();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_TRUE(shows(s[0], "│2. MULTI RECORD UPDATE (w/report)  │"));
  EXPECT_TRUE(shows(s[0], "OPTION =>"));   // asked again
  EXPECT_TRUE(shows(s[1], "│8. END"));      // 5 ended at ZELTOP
}

TEST_F(HubSession, RefusedAnswersAreShownInTheAnswerPlaceOnly) {
  // Enter and F1 after a refused answer show nothing, so the cursor stays.
  EXPECT_EQ(run("demo{ENTER}1cust{ENTER}X{ENTER}W{ENTER}{F1}V{ENTER}U{SNAP}5{SNAP}8"), 0);
  std::vector<std::string> s = screens();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_TRUE(shows(s[0], "│           OPTION =>U ")) << s[0];
  EXPECT_TRUE(shows(s[1], "│8. END"));  // 5 is taken in the same place
}

TEST_F(HubSession, DefectiveScreenFilesAreRejected) {
  struct Case { const char* file_text; const char* message; };
  // A key of 6 characters where the control file records 5.
  const std::string bad_key = "3,4,6,1,2,2,0,0,1,1,0,0,0,0,0,0,\"KEY: \"\r\n\"\",\"\",\"\"\r\n";
  for (Case c : {Case{"", "24-B:CUST IS EMPTY"},
                 Case{"3,4,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\"\r\n\"\",\"\",\"\"\r\n", "25-B:CUST CONTAINS ERRORS"},
                 Case{bad_key.c_str(), "97-SCREEN B:CUST MUST BE CORRECTED"},
                 Case{"22,4,5,1,2,2,0,0,1,1,0,0,0,0,0,0,\"KEY: \"\r\n\"\",\"\",\"\"\r\n", "07-FIELD 1  EXCEEDS LINE 20  BY 2 "}}) {
    std::ofstream(home() / "B" / "CUST.SCR", std::ios::binary | std::ios::trunc) << c.file_text;
    EXPECT_EQ(run("demo{ENTER}1cust{ENTER}{SNAP} {SNAP}{F1}8"), 0) << c.message;
    std::vector<std::string> s = screens();
    ASSERT_GE(s.size(), 2u);
    EXPECT_TRUE(shows(s[0], c.message)) << s[0];
  }
}

// A view whose statements do not compile shows the compiler's message and
// is rejected; the same view with sound statements opens.
TEST_F(HubSession, StatementsAreCheckedWhenAViewIsOpened) {
  const fs::path scr = home() / "B" / "ORDERS.SCR";
  const std::string sound = file_bytes(scr);
  struct Case { const char* from; const char* to; const char* message; };
  for (Case c : {Case{"COMPUTE #6*#7", "COMPUTE (#6*#7", "13-PARENTHESIS INEQUALITY, OR MORE THAN 5  SETS"},
                 Case{"COMPUTE #6*#7", "COMPUTE #6*#99", "17-INVALID FIELD # /LENGTH/FORMAT #99"},
                 Case{"\"O/S/C\"", "\"O/SS/C\"", "96-EDIT SPECS. OF FIELD 9  ARE INCORRECT/INCOMPATIBLE WITH FORMAT"}}) {
    std::string text = sound;
    text.replace(text.find(c.from), std::string(c.from).size(), c.to);
    std::ofstream(scr, std::ios::binary | std::ios::trunc) << text;
    EXPECT_EQ(run("demo{ENTER}1orders{ENTER}{SNAP} {SNAP} {SNAP}{F1}8"), 0) << c.to;
    std::vector<std::string> s = screens();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_TRUE(shows(s[0], c.message)) << c.to << "\n" << s[0];
    EXPECT_TRUE(shows(s[1], "97-SCREEN B:ORDERS MUST BE CORRECTED")) << c.to << "\n" << s[1];
    EXPECT_TRUE(shows(s[2], "ENTER SCREEN NAME =>ORDERS__")) << c.to;
  }
  std::ofstream(scr, std::ios::binary | std::ios::trunc) << sound;
  EXPECT_EQ(run("demo{ENTER}1orders{ENTER}{SNAP}58"), 0);
  EXPECT_TRUE(shows(screens()[0], "│1. RECORD ENTRY & UPDATE (w/report)│"));
}

TEST_F(HubSession, HelpAndNotePadFromThePrompts) {
  EXPECT_EQ(run("demo{ENTER}1{F4}{SNAP}{F3}{SNAP}cust{ENTER}{ALT-F4}note one{ENTER}{END}{SNAP}58"), 0);
  std::vector<std::string> s = screens();
  ASSERT_EQ(s.size(), 4u);
  EXPECT_TRUE(shows(s[0], "0.06 ")) << s[0];  // the help page of the name prompt
  EXPECT_TRUE(shows(s[1], "ENTER SCREEN NAME =>"));
  EXPECT_TRUE(shows(s[2], "│1. RECORD ENTRY & UPDATE (w/report)│"));
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

// Without the layout check, a screen whose fields add up past a 16-bit
// record length is still refused: its record positions would wrap round.
TEST_F(HubSession, ARecordTooLongForItsPositionsIsRejected) {
  const fs::path cfg = home() / "zel.cfg";
  std::string text = file_bytes(cfg);
  const auto at = text.find("cfg_hub_switch = ");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, text.find('\n', at) - at, "cfg_hub_switch = 0");
  std::ofstream(cfg, std::ios::binary | std::ios::trunc) << text;
  std::ofstream(home() / "B" / "CUST.SCR", std::ios::binary | std::ios::trunc)
      << "3,4,5,1,2,2,0,0,0,1,0,0,0,0,0,0,\"A: \"\r\n\"\",\"\",\"\"\r\n"  // the key, as the control file has it
         "4,4,30000,1,0,0,0,0,0,0,0,0,0,0,0,0,\"B: \"\r\n\"\",\"\",\"\"\r\n"
         "5,4,30000,1,0,0,0,0,0,0,0,0,0,0,0,0,\"C: \"\r\n\"\",\"\",\"\"\r\n"
         "6,4,10000,1,0,0,0,0,0,0,0,0,0,0,0,0,\"D: \"\r\n\"\",\"\",\"\"\r\n";  // 70005 wraps to 4469
  EXPECT_EQ(run("demo{ENTER}1cust{ENTER}{SNAP} {F1}8"), 0);
  EXPECT_TRUE(shows(screens()[0], "97-SCREEN B:CUST MUST BE CORRECTED")) << screens()[0];
}

}  // namespace
}  // namespace zel
