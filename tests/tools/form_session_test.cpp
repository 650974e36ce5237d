// The form painter as a person uses it, through the zel binary on a copy
// of the demo home: a list form painted for CUST is written, registered,
// and printed through the form choice of a report, to the screen.

#include <gtest/gtest.h>

#include "zel_session.h"

namespace zel {
namespace {

std::string repeat(const std::string& keys, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += keys;
  return out;
}

// From the top menu to the painting of the form LIST for CUST, its rows
// cleared of the view's screen it starts from.
const std::string kToPainting = "DEMO{ENTER}77CUST{ENTER}LIST{ENTER}" + repeat("{F5}{DOWN}", 13) + repeat("{UP}", 13);

// A header, one detail line per customer, a trailer with the count and the total balance.
const std::string kPaint =
    "CUSTOMERS BY NUMBER{ENTER}"
    "PAGE: ___{ENTER}{ENTER}"
    "CUSTOMER NO.: _____  NAME: ________________{ENTER}{ENTER}"
    "TALLY: ___   BALANCE: __________{F2}";

// Detail on row 4, the trailer as painted, no form end; every item as bound.
const std::string kSettings = "4{ENTER}{ENTER}{ENTER}{ENTER}" + repeat("{ENTER}", 13) + "N";

class FormPainter : public Session {};

TEST_F(FormPainter, APaintedFormIsWrittenAndPrintsThroughTheFormChoice) {
  const std::string keys = kToPainting + kPaint + kSettings + "{SNAP}Y{SNAP} 83" + "1{ENTER}O{ENTER}FLIST{ENTER}D{SNAP}{ENTER}{SNAP}";
  run(keys);
  EXPECT_EQ(read("stderr"), "");
  const std::vector<std::string> s = screens();
  ASSERT_GE(s.size(), 3u);
  EXPECT_TRUE(shows(s[0], "WRITE FORM LIST FOR B:CUST WITH 6 ITEMS (Y/N) =>")) << s[0];
  EXPECT_TRUE(shows(s[1], "294-NOTE: FORM B:LIST.FRM IS WRITTEN FOR B:CUST")) << s[1];
  EXPECT_TRUE(shows(s[2], "CUSTOMERS BY NUMBER")) << s[2];
  EXPECT_TRUE(shows(s[2], "CUSTOMER NO.: 10001  NAME: ")) << s[2];
  ASSERT_GE(s.size(), 4u);
  EXPECT_TRUE(shows(s[3], "TALLY:  30   BALANCE:  66,599.94")) << s[3];
}

TEST_F(FormPainter, BadAnswersGetTheirNumberedMessageAndTheQuestionAgain) {
  struct Case {
    const char* what;
    std::string keys;  // up to the bad answer and its message
    const char* message;
    const char* again;  // the question asked again after a key
  };
  const std::string start = "DEMO{ENTER}77";
  // CUST's screen as it stands, one form per record: the first item is CUSTOMER NO.
  const std::string painted = start + "CUST{ENTER}LIST{ENTER}{F2}";
  const std::string items = painted + "{ENTER}{ENTER}";
  const Case cases[] = {
      {"a view of no access", start + "NOPE{ENTER}", "290-B:NOPE IS NO VIEW OF DEMO", "VIEW OF THE FORM =>"},
      {"a form name with a dot", start + "CUST{ENTER}A.B{ENTER}", "289-A FORM NAME HAS 1 TO 8", "FORM NAME =>"},
      {"a form name in use", start + "ORDERS{ENTER}INVOICE{ENTER}", "FORM INVOICE IS IN USE FOR B:ORDERS: REPLACE IT (Y/N) =>",
       "FORM INVOICE IS IN USE"},
      {"a form name in use, not replaced", start + "ORDERS{ENTER}INVOICE{ENTER}N{SNAP}", "FORM NAME =>", "FORM NAME =>"},
      {"an unknown label", items + "ZIP" + std::string(20, ' ') + "{ENTER}", "281-B:CUST HAS NO FIELD ZIP", "FIELD OF ITEM 1"},
      {"a value past column 80", items + "{ENTER}70", "286-ITEM 1 (CUSTOMER NO.:) PASSES COLUMN 80 BY", "WIDTH OF ITEM 1 =>"},
      {"a value into the next item", items + "{ENTER}40", "287-ITEM 1 AND ITEM 2 OVERLAP ON ROW 2", "WIDTH OF ITEM 1 =>"},
      {"detail rows with no item", painted + "3{ENTER}{ENTER}", "284-NO ITEM STANDS ON THE DETAIL ROWS 3 TO 3",
       "FIRST ROW OF THE DETAIL LINES"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(run(c.keys + "{SNAP} {SNAP}"), 3) << c.what << read("stderr");
    const std::vector<std::string> s = screens();
    ASSERT_GE(s.size(), 2u) << c.what;
    EXPECT_TRUE(shows(s[0], c.message)) << c.what << "\n" << s[0];
    EXPECT_TRUE(shows(s[1], c.again)) << c.what << "\n" << s[1];
  }
  EXPECT_FALSE(std::filesystem::exists(home() / "B" / "LIST.FRM"));
}

}  // namespace
}  // namespace zel
