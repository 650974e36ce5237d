// F4 at every prompt of the utilities shows the help page of that prompt,
// and F3 in help gives the prompt back as it was.

#include <gtest/gtest.h>

#include "zel_session.h"

namespace zel {
namespace {

using Prompt = HelpPrompt;

// Keys that open the designer of a new view, and its first field's settings.
#define DESIGNER "demo{ENTER}71"
#define PAINTED DESIGNER "BOOKS{ENTER}{ENTER}TITLE: ____{F2}"
// Keys that open the form painter, and the form LIST for CUST painted as CUST's screen.
#define FORMS "demo{ENTER}77"
#define FORM_PAINTED FORMS "CUST{ENTER}LIST{ENTER}{F2}"
#define THREE "{ENTER}{ENTER}{ENTER}"
// CUST with a field NOTES more, its ten fields' settings taken as offered.
#define E4 "{ENTER}{ENTER}{ENTER}{ENTER}"
#define CUST_CHANGED "demo{ENTER}74CUST{ENTER}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}" \
                     "NOTES: ____{F2}" E4 E4 E4 E4 E4 E4 E4 "{ENTER}{ENTER}{ENTER}" E4 E4

const Prompt kPrompts[] = {
    {"utilities menu", "demo{ENTER}7", "7.00", "THE UTILITIES MENU"},
    {"new view name", DESIGNER, "7.01", "DEFINING A NEW VIEW"},
    {"description", DESIGNER "BOOKS{ENTER}", "7.01", "DEFINING A NEW VIEW"},
    {"painter", DESIGNER "BOOKS{ENTER}{ENTER}", "7.01.1", "PAINTING THE SCREEN"},
    {"edit mask", PAINTED, "7.01.2", "THE EDIT MASK OF A FIELD"},
    {"field length", PAINTED "{ENTER}", "7.01.3", "THE LENGTH OF A FIELD"},
    {"indexed field", PAINTED "{ENTER}{ENTER}", "7.01.4", "INDEXED FIELDS AND THE KEY"},
    {"statement", PAINTED "{ENTER}{ENTER}{ENTER}", "7.01.5", "VALUE LIST OR STATEMENT"},
    {"writing the view", PAINTED "{ENTER}{ENTER}{ENTER}{ENTER}", "7.01.6", "WRITING THE NEW VIEW"},
    {"access names", "demo{ENTER}72", "7.02", "ACCESS NAMES"},
    {"new access name", "demo{ENTER}721", "7.02.1", "ADDING AN ACCESS NAME"},
    {"removing an access name", "demo{ENTER}722", "7.02.2", "REMOVING AN ACCESS NAME"},
    {"giving a view", "demo{ENTER}723", "7.02.3", "GIVING A VIEW TO AN ACCESS NAME"},
    {"right on a view", "demo{ENTER}723VIEWcust{ENTER}", "7.02.3", "GIVING A VIEW TO AN ACCESS NAME"},
    {"password", "demo{ENTER}724", "7.02.4", "PASSWORDS"},
    {"view of a form", FORMS, "7.08", "PAINTING A FORM"},
    {"form name", FORMS "CUST{ENTER}", "7.08", "PAINTING A FORM"},
    {"form painter", FORMS "CUST{ENTER}LIST{ENTER}", "7.08.1", "PAINTING THE FORM"},
    {"detail rows", FORM_PAINTED, "7.08.2", "SECTIONS AND THE END OF THE FORM"},
    {"end of the form", FORM_PAINTED "{ENTER}", "7.08.2", "SECTIONS AND THE END OF THE FORM"},
    {"field of an item", FORM_PAINTED "{ENTER}{ENTER}", "7.08.3", "AN ITEM'S FIELD, WIDTH AND STYLE"},
    {"style of an item", FORM_PAINTED "{ENTER}{ENTER}{ENTER}{ENTER}", "7.08.3", "AN ITEM'S FIELD, WIDTH AND STYLE"},
    {"writing the form", FORM_PAINTED "{ENTER}{ENTER}" THREE THREE THREE THREE THREE THREE THREE THREE THREE "N",
     "7.08.4", "WRITING THE FORM"},
    {"new password", "demo{ENTER}724VIEW", "7.02.4", "PASSWORDS"},
    {"view to change", "demo{ENTER}74", "7.05", "CHANGING A VIEW'S LAYOUT"},
    {"painting a change", "demo{ENTER}74CUST{ENTER}", "7.01.1", "PAINTING THE SCREEN"},
    {"rewriting the records", CUST_CHANGED, "7.05.1", "REWRITING THE RECORDS"},
    {"master view", "demo{ENTER}75", "7.06", "ALTERNATE SCREENS"},
    {"alternate name", "demo{ENTER}75CUST{ENTER}", "7.06", "ALTERNATE SCREENS"},
    {"procedure name", "demo{ENTER}76", "7.07", "COMPOSING A REPORT PROCEDURE"},
    {"procedure step's view", "demo{ENTER}76NIGHT{ENTER}{ENTER}", "7.07", "COMPOSING A REPORT PROCEDURE"},
    {"procedure step's table", "demo{ENTER}76NIGHT{ENTER}{ENTER}ORDERS{ENTER}", "7.07", "COMPOSING A REPORT PROCEDURE"},
};

TEST_F(Session, HelpKeyShowsThePageOfEveryUtilityPromptAndGivesItBack) {
  for (const Prompt& p : kPrompts) {
    SCOPED_TRACE(p.name);
    ASSERT_NO_FATAL_FAILURE(expect_help_page(p));
  }
}

// The password at the start: its page, and the prompt given back.
TEST_F(Session, HelpAtThePasswordPromptGivesThePromptBack) {
  ASSERT_EQ(run("demo{ENTER}724VIEWsecret{ENTER}secret{ENTER}{F3}88"), 0) << read("stderr");
  run("VIEW{SNAP}{F4}{SNAP}{F3}{SNAP}");
  const std::vector<std::string> s = screens();
  ASSERT_GE(s.size(), 3u);
  EXPECT_TRUE(shows(s[0], "ENTER PASSWORD =>")) << s[0];
  EXPECT_TRUE(shows(s[1].substr(0, s[1].find('\n')), "0.00.4    ACCESS NAME AND PASSWORD")) << s[1];
  EXPECT_EQ(s[2], s[0]);
}

}  // namespace
}  // namespace zel
