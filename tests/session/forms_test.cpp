// Forms as a user meets them on the demo, through the zel binary: the
// invoices of three orders printed through the invoice form to the
// plain-text printer file (the table INVOICES got by name, a query for the
// three orders, the form named in ZELASK's output menu), one invoice a page
// with its total and the grand total after the last; and the address
// labels of the customers shown on the screen, the form picked from the
// name list in ZELORDER's form choice, four whole labels a screen page.

#include <gtest/gtest.h>

#include "zel_session.h"

namespace zel {
namespace {

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class Forms : public Session {};

TEST_F(Forms, InvoicesOfThreeOrdersArePrintedOnePerPageWithTheirTotals) {
  run("DEMO{ENTER}1orders{ENTER}3"
      "GINVOICES{ENTER}"
      "Q#1=500101 OR #1=500104 OR #1=500107{ENTER}"
      "OF{SNAP}INVOICE{ENTER}{SNAP}P{ENTER}{SNAP}");
  const auto s = screens();
  ASSERT_GE(s.size(), 3u) << read("stderr");
  EXPECT_TRUE(shows(s[0], "ENTER FORM NAME=>")) << s[0];
  EXPECT_TRUE(shows(s[1], "D-DISPLAY")) << s[1];
  EXPECT_TRUE(shows(s[2], "Q-QUERY")) << s[2];  // back in the ad hoc report
  std::ifstream in(home() / "print" / "lpt1.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string out = text.str();
  EXPECT_EQ(count(out, "I N V O I C E"), 3) << out;
  EXPECT_EQ(count(out, "\f"), 3);
  for (const char* want : {"ORDER NO.:    500101", "ORDER NO.:    500104", "ORDER NO.:    500107", "PAGE:   3",
                           "QTY    12      TOTAL:      568.44", "QTY    34      TOTAL:    5,946.26",
                           "QTY    13      TOTAL:    1,192.49", " GRAND TOTAL:           QTY    59      TOTAL:    7,707.19"})
    EXPECT_TRUE(shows(out, want)) << want << "\n" << out;
  // One invoice a page: each page has one order.
  std::size_t at = 0;
  for (std::size_t ff; (ff = out.find('\f', at)) != std::string::npos; at = ff + 1)
    EXPECT_EQ(count(out.substr(at, ff - at), "ORDER NO.:"), 1);
}

TEST_F(Forms, LabelsAreShownOnTheScreenFromTheNameList) {
  run("DEMO{ENTER}1cust{ENTER}1"
      "OF{SNAP}S{DEL}{DEL}{DEL}{ENTER}{SNAP}{ENTER}{SNAP}D{SNAP}");
  const auto s = screens();
  ASSERT_GE(s.size(), 4u) << read("stderr");
  EXPECT_TRUE(shows(s[0], "ENTER FORM NAME=>CUST____")) << s[0];
  EXPECT_TRUE(shows(s[1], "ENTER FORM NAME=>LABELS")) << s[1];
  EXPECT_TRUE(shows(s[2], "D-DISPLAY")) << s[2];
  for (const char* want : {"ANNA KLEIN", "971 ELM ST", "SALEM              OR", "NO. 10001", "BERT BAKER", "S-SEARCH"})
    EXPECT_TRUE(shows(s[3], want)) << want << "\n" << s[3];
  // Four whole labels a page: the fifth is not split over two pages.
  EXPECT_TRUE(shows(s[3], "NO. 10022")) << s[3];
  EXPECT_FALSE(shows(s[3], "EMMA FISCHER")) << s[3];
}

}  // namespace
}  // namespace zel
