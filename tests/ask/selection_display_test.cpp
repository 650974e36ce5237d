// The current-selection display: the settings of the fields a page of
// three at a time, paging forwards, backwards and to a typed field, and
// the way back to the options menu.

#include <tuple>

#include "ask_fixture.h"

namespace zel {
namespace {

bool has(const Screen& s, const std::string& text) { return s.as_text().find(text) != std::string::npos; }

class SelectionDisplay : public AskSession {
 protected:
  SelectionDisplay() {
    CommonState& st = state();
    // A master screen: fields 1, 2, 4 and 5 are shown (3 is a label).
    st.screen_kind = 0;
    st.field_attr(7, 4) = 0;
    st.scr_name = "B:CUST.SCR";
    st.query = "#1=A*";
    st.field_stmt(st.max_fields + 1) = "MONTHLY COSTS";
    st.report_type = 2;
    st.field_selected(1) = 1;
    st.fields_selected = 1;
    st.sort_spec(1, 1) = -5;  // field 5 descending, from 3 for 4
    st.sort_spec(1, 2) = 3;
    st.sort_spec(1, 3) = 4;
    st.sort_spec(2, 1) = 1;
    st.sort_spec(2, 2) = 1;
    st.sort_spec(2, 3) = 10;
    st.break_count = 1;
    st.break_spec(1, 1) = 1;
    st.break_spec(1, 4) = 1;
    st.field_width(1) = 12;
    st.field_heading(1) = "CUSTOMER";
    st.field_mask(4) = "%D";  // two decimals on 6 places
    st.field_attr(17, 4) = 8;  // a numeric total printed as an average
    st.field_attr(17, 5) = 6;  // recomputed, as an average
    st.field_attr(11, 1) = 1;
    st.field_attr(10, 1) = 1;
    st.field_stmt(1) = "A/B/C";
    st.text_table(2, 32) = "PAGE BREAK";
    st.text_table(2, 29) = "COLUMN HEADING";
    st.text_table(2, 45) = "COMPUTED";
    st.text_table(2, 46) = "AVERAGE";
    for (const auto& [item, code, text] : {std::tuple{31, "N", "NEXT"}, std::tuple{61, "P", "PREVIOUS"}}) {
      st.text_table(1, item) = code;
      st.text_table(2, item) = text;
      st.text_table(3, item) = "Y";
    }
  }
};

TEST_F(SelectionDisplay, ShowsEverySettingAndPagesThroughTheFields) {
  // W shows the display (options of entry mode); N next, P previous, a
  // number jumps, B goes back, X closes the options.
  run(0, 0, "W{SNAP}N{SNAP}N{SNAP}P{SNAP}5{ENTER}{SNAP}BX");
  ASSERT_EQ(snaps.size(), 5u);
  const Screen& s = snaps[0];
  EXPECT_EQ(row(s, 1).substr(24, 27), "CURRENT SELECTIONS FOR B:CU");
  EXPECT_TRUE(has(s, "REPORT TYPE: LINES ONLY"));
  EXPECT_TRUE(has(s, "HEADING: MONTHLY COSTS"));
  EXPECT_TRUE(has(s, "QUERY: #1=A*"));
  EXPECT_TRUE(has(s, "  SPECIFICATIONS"));
  // The grid: labels to column 19, then a column of 20 per field.
  EXPECT_EQ(row(s, 8).substr(19, 60), "        #1                  #2                  #4          ");
  EXPECT_EQ(row(s, 10).substr(0, 19), "FIELD SELECTED ?  :");
  EXPECT_EQ(row(s, 10).substr(19, 60), "        YES        \xB3        NO         \xB3        NO         \xB3");
  EXPECT_EQ(row(s, 11).substr(0, 5), "SORT ");
  EXPECT_EQ(row(s, 11).substr(19, 19), "1,10, ASCENDING    ");
  EXPECT_EQ(row(s, 12).substr(19, 19), "    PAGE BREAK     ");
  EXPECT_EQ(row(s, 13).substr(19, 19), "        12         ");
  EXPECT_EQ(row(s, 14).substr(59, 19), "DDD.DD             ") << "two decimals on the six places of field 4";
  EXPECT_EQ(row(s, 14).substr(19, 19), "        NONE       ");
  EXPECT_EQ(row(s, 15).substr(19, 19), "CUSTOMER           ");
  EXPECT_EQ(row(s, 16).substr(59, 19), "TOTAL -   AVERAGE  ");
  EXPECT_EQ(s.at(10, 20).colour, (Colour{15, 4}));
  EXPECT_EQ(s.at(10, 40).colour, (Colour{15, 5}));
  EXPECT_EQ(row(s, 18).substr(27, 24), " ATTRIBUTES OF FIELD #1 ");
  EXPECT_EQ(row(s, 19).substr(0, 27), " WRITE=YES, KEY=YES, COLOR=");
  EXPECT_TRUE(has(s, ", INTENSITY=NORMAL, FULL=YES, AUTO_DUP=NO"));
  EXPECT_EQ(row(s, 20).substr(0, 12), " SPECS:A/B/C");

  // Page 2 holds field 5 alone; the other columns are blank.
  EXPECT_EQ(row(snaps[1], 8).substr(19, 20), "        #5          ");
  EXPECT_EQ(row(snaps[1], 11).substr(19, 19), "3,4,  DESCENDING   ");
  EXPECT_EQ(row(snaps[1], 16).substr(19, 19), "COMPUTE - AVERAGE  ");
  EXPECT_EQ(row(snaps[1], 10).substr(39, 41), std::string(41, ' '));
  EXPECT_EQ(row(snaps[1], 18).substr(27, 24), " ATTRIBUTES OF FIELD #5 ");
  // Past the last page the first comes again; back from it stays there.
  EXPECT_EQ(row(snaps[2], 8).substr(27, 2), "#1");
  EXPECT_EQ(row(snaps[3], 8).substr(27, 2), "#1");
  EXPECT_EQ(row(snaps[4], 8).substr(27, 2), "#5");
  EXPECT_EQ(landed.program, "ZELENTRY");
  EXPECT_TRUE(keys_used_up());
}

TEST_F(SelectionDisplay, BackFromTheSecondPageAndTheWaysOut) {
  run(0, 0, "WN{SNAP}P{SNAP}{F1}{SNAP}X");
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_EQ(row(snaps[0], 8).substr(27, 2), "#5");
  EXPECT_EQ(row(snaps[1], 8).substr(27, 2), "#1");
  EXPECT_TRUE(has(snaps[2], "NAME:")) << "the view's form again";
  EXPECT_FALSE(has(snaps[2], "CURRENT SELECTIONS"));
  EXPECT_EQ(landed.program, "ZELENTRY");

  // F3 leaves ZELASK from the display (entry mode: to ZELHUB with 105).
  run(0, 0, "W{F3}");
  EXPECT_EQ(landed.program, "ZELHUB");
  EXPECT_EQ(landed.state_code, 105);
}

}  // namespace
}  // namespace zel
