// F4 at every prompt shows the help page of that prompt, and F3 in help
// gives the prompt back as it was. The note pad's three lines go with the
// user from program to program.

#include <gtest/gtest.h>

#include "zel_session.h"

namespace zel {
namespace {

using Prompt = HelpPrompt;

// Keys that open the customers view and its entry menu.
#define CUST "demo{ENTER}1cust{ENTER}"
#define ENTRY CUST "1"

const Prompt kPrompts[] = {
    // the start program
    {"access name", "", "0.00.1", "TABLE OF CONTENTS"},
    {"top menu", "demo{ENTER}", "0.00.1", "TABLE OF CONTENTS"},
    // choosing a view
    {"view name", "demo{ENTER}1", "0.06", "FILE NAMES AND DRIVES"},
    {"selection menu of a typed choice", "demo{ENTER}1S{ENTER}", "0.06.1", "THE SELECTION MENU"},
    {"selection menu, data entry", "demo{ENTER}2", "A", "SELECTION MENU: DATA ENTRY"},
    {"selection menu, ad hoc report", "demo{ENTER}3", "B", "SELECTION MENU: AD_HOC REPORT"},
    {"selection menu, report procedures", "demo{ENTER}4", "C", "SELECTION MENU: REPORT PROCEDURES"},
    {"view menu", CUST, "2.01", "THE VIEW MENU"},
    // data entry
    {"entry menu", ENTRY, "2.02.1", "THE ENTRY MENU"},
    {"entry menu with a record", ENTRY "N", "2.02.1", "THE ENTRY MENU"},
    {"typing a record", ENTRY "A", "2.02", "TYPING A RECORD"},
    {"updating a record", ENTRY "NU", "2.02", "TYPING A RECORD"},
    {"finding by key", ENTRY "F", "2.02.1", "THE ENTRY MENU", ENTRY},
    {"deleting a record", ENTRY "ND", "2.02.2", "DELETING A RECORD"},
    {"entry cancel menu", ENTRY "X", "2.02.3", "THE CANCEL MENU"},
    // query and selection
    {"options menu of entry", ENTRY "S", "2.03", "THE OPTIONS MENU"},
    {"query", ENTRY "SQ", "2.04", "THE QUERY"},
    {"printer number", ENTRY "SP", "2.03.2", "PRINTER NUMBER", ENTRY "S"},
    {"multi-record update menu", CUST "2", "2.10", "MULTI-RECORD UPDATE"},
    {"options menu of a report", CUST "3", "2.03", "THE OPTIONS MENU"},
    {"report cancel menu", CUST "3X", "2.02.3", "THE CANCEL MENU"},
    {"output menu", CUST "3O", "2.08", "THE OUTPUT MENU"},
    {"report type menu", CUST "3OT", "2.08.2", "REPORT TYPE AND COPIES"},
    // the report settings: help in a prompt of a dialog starts the dialog again
    {"sort option", CUST "3S", "2.05", "SORT ORDER AND BREAKS"},
    {"key part", CUST "3S1{ENTER}N", "2.05", "SORT ORDER AND BREAKS", CUST "3S"},
    {"layout menu", CUST "3L", "2.07", "REPORT LAYOUT"},
    {"print length", CUST "3L1{ENTER}N", "2.07", "REPORT LAYOUT", CUST "3L"},
    {"report heading", CUST "3LH", "2.07", "REPORT LAYOUT", CUST "3L"},
    {"totals menu", CUST "3T", "2.06", "TOTALS AND AVERAGES"},
    // report preparation from data entry
    {"output menu of data entry", ENTRY "O", "2.08", "THE OUTPUT MENU"},
    {"output menu with a record", ENTRY "NO", "2.08", "THE OUTPUT MENU"},
    {"list type menu of data entry", ENTRY "OT", "2.08.2", "REPORT TYPE AND COPIES"},
    {"copies", ENTRY "OP", "2.08.2", "REPORT TYPE AND COPIES"},
    // the file browser and the help menu
    {"browser file name", ENTRY "B", "2.09.2", "CHOOSING A FILE TO BROWSE"},
    {"browser menu", ENTRY "Bcust{ENTER}{ENTER}", "2.09", "THE FILE BROWSER"},
    {"browser key search", ENTRY "Bcust{ENTER}{ENTER}S", "2.09", "THE FILE BROWSER", ENTRY "Bcust{ENTER}{ENTER}"},
    {"help menu", "demo{ENTER}6", "5.01", "THE HELP MENU"},
    {"help pages", "demo{ENTER}61", "5.01", "THE HELP MENU"},
    {"help pages key search", "demo{ENTER}61S", "5.01.2", "FINDING A RECORD BY KEY", "demo{ENTER}61"},
};

TEST_F(Session, HelpKeyShowsThePageOfEachPromptAndGivesThePromptBack) {
  for (const Prompt& p : kPrompts) {
    SCOPED_TRACE(p.name);
    ASSERT_NO_FATAL_FAILURE(expect_help_page(p));
  }
}

// The note pad shows in later programs what was typed in it in an earlier
// one.
TEST_F(Session, NotePadLinesSurviveHandOvers) {
  const std::string note = "{ALT-F4}FIRST NOTE{ENTER}SECOND NOTE{ENTER}THIRD NOTE{ENTER}{END}";
  // written at the top menu, looked at in the entry menu (after the view
  // menu's program) and in the query options menu
  run("demo{ENTER}" + note + "1cust{ENTER}1{ALT-F4}{SNAP}{END}S{ALT-F4}{SNAP}{END}");
  EXPECT_EQ(read("stderr"), "");
  const std::vector<std::string> s = screens();
  ASSERT_GE(s.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(shows(s[i], "FIRST NOTE")) << s[i];
    EXPECT_TRUE(shows(s[i], "SECOND NOTE")) << s[i];
    EXPECT_TRUE(shows(s[i], "THIRD NOTE")) << s[i];
  }
  EXPECT_TRUE(shows(s[0], "CUSTOMER NO.: _____")) << s[0];  // over the entry form
  EXPECT_TRUE(shows(s[1], " 1CUSTOMER NO.:")) << s[1];      // over the numbered fields
}

}  // namespace
}  // namespace zel
