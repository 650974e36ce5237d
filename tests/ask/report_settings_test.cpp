// The report settings of ZELASK: the sort option (keys, key parts, breaks,
// the sort order shown), the layout menu and the totals menu, and what they
// leave in the common state for the sort and the report.

#include "ask_fixture.h"

namespace zel {
namespace {

constexpr int kStatusRow = 21;

bool has(const Screen& s, const std::string& text) { return s.as_text().find(text) != std::string::npos; }

class ReportSettings : public AskSession {
 protected:
  ReportSettings() {
    CommonState& st = state();
    st.field_mask(5) = "%D";  // two decimals: numeric and decimal-capable
    st.field_attr(17, 5) = 2;  // recomputed from its COMPUTE statement
    st.field_heading(5) = "TOTAL";
    for (int f = 1; f <= 5; ++f) st.field_width(f) = st.field_attr(3, f);
    st.sort_done = 1;
  }
  // From the options menu of report mode into one of its dialogs and,
  // after `keys`, out of ZELASK to ZELHUB.
  void report(const std::string& keys) { run(0, 2, keys + "E"); }
  CommonState& st() { return state(); }
};

// Three keys, one descending; a break with a new page on field 2 named
// after the break on field 1, so field 2 is the innermost break. The keys
// reach ZELORDER as the rows of sort_spec and break_spec.
TEST_F(ReportSettings, SortKeysAndBreaksForTheSort) {
  report("S{SNAP}5{ENTER}{SNAP}D{SNAP}1{ENTER}K2{ENTER}P{SNAP}B{SNAP}");
  ASSERT_EQ(snaps.size(), 5u);
  EXPECT_EQ(row(snaps[0], kStatusRow).substr(34, 13), " SORT OPTION ");
  EXPECT_TRUE(has(snaps[0], "A-ASCENDING"));
  EXPECT_TRUE(has(snaps[0], "B-BACK"));
  EXPECT_EQ(row(snaps[1], kStatusRow).substr(1, 19), " 5 IS ACTIVE       ");
  EXPECT_EQ(row(snaps[2], kStatusRow).substr(15, 3), "(D)");
  EXPECT_EQ(snaps[2].at(kStatusRow, 16).colour, (Colour{0, 7}));
  EXPECT_EQ(row(snaps[3], kStatusRow).substr(1, 3), " 2 ");
  // Back in the options menu, with the sort on the status line.
  EXPECT_TRUE(has(snaps[4], "S-SORT"));
  EXPECT_EQ(row(snaps[4], kStatusRow).substr(31, 20), "   SORT IS ACTIVE   ");

  const int keys[3][3] = {{-5, 1, 7}, {1, 1, 10}, {2, 1, 8}};
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(st().sort_spec(k + 1, j + 1), keys[k][j]) << k << j;
  EXPECT_EQ(st().sort_spec(4, 1), 0);
  EXPECT_EQ(st().sort_key_len, 7 + 3 + 10 + 8);  // the numeric field's key is 3 longer
  const int breaks[2][4] = {{2, 1, 8, 1}, {1, 1, 10, 0}};
  ASSERT_EQ(st().break_count, 2);
  for (int r = 0; r < 2; ++r)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(st().break_spec(r + 1, j + 1), breaks[r][j]) << r << j;
  EXPECT_EQ(st().sort_done, 0);
  EXPECT_EQ(landed.program, "ZELHUB");
}

// A field typed again stays the key it was and turns ascending; a break
// named again only changes its page mark; leaving again changes nothing.
TEST_F(ReportSettings, KeysNamedAgain) {
  report("S5{ENTER}D1{ENTER}DK5{ENTER}K1{ENTER}PBSB");
  EXPECT_EQ(st().sort_spec(1, 1), 5);
  EXPECT_EQ(st().sort_spec(2, 1), 1);
  ASSERT_EQ(st().break_count, 2);
  EXPECT_EQ(st().break_spec(1, 1), 5);
  EXPECT_EQ(st().break_spec(2, 1), 1);
  EXPECT_EQ(st().break_spec(2, 4), 1);
  EXPECT_EQ(st().sort_key_len, 20);
}

// Only a change of the keys or breaks clears sort_done.
TEST_F(ReportSettings, SortDoneStaysWithoutAChange) {
  st().sort_spec(1, 1) = 1;
  st().sort_spec(1, 2) = 1;
  st().sort_spec(1, 3) = 10;
  st().sort_key_len = 10;
  report("S1{ENTER}AL{SNAP}xB");
  EXPECT_EQ(st().sort_done, 1);
  EXPECT_TRUE(has(snaps[0], "SORTING ORDER:  #1, 1 , 10 ,A"));
}

// The sort order shown: break keys in reverse video, the page-break code
// before a break that starts a page, start, length and direction.
TEST_F(ReportSettings, SortOrderShown) {
  report("S2{ENTER}P1{ENTER}DK5{ENTER}L{SNAP}xB");
  ASSERT_EQ(snaps.size(), 1u);
  const std::string r = row(snaps[0], 22);
  EXPECT_EQ(r.substr(1, 63), "SORTING ORDER:  P#2, 1 , 8 ,A  #1, 1 , 10 ,D  #5, 1 , 7 ,A     ");
  EXPECT_EQ(snaps[0].at(22, 18).colour, (Colour{0, 7}));  // P#2, of a break
  EXPECT_EQ(snaps[0].at(22, 24).colour, (Colour{15, 0}));
  EXPECT_EQ(snaps[0].at(22, 48).colour, (Colour{15, 0}));  // #5, no break
}

// A part of a field as the key: start and length are checked against the
// field; the break on it takes the same part.
TEST_F(ReportSettings, KeyPart) {
  report("S2{ENTER}KN{SNAP}5{ENTER}5{ENTER}{SNAP}x{ENTER}4{ENTER}B");
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_TRUE(has(snaps[0], "ENTER FIELD_STARTING_POSITION =>1_"));
  EXPECT_TRUE(has(snaps[1], "41-FIELD LENGTH CANNOT EXCEED 4 , PRESS ANY KEY TO PROCEED"));
  EXPECT_EQ(st().sort_spec(1, 2), 5);
  EXPECT_EQ(st().sort_spec(1, 3), 4);
  EXPECT_EQ(st().break_spec(1, 2), 5);
  EXPECT_EQ(st().break_spec(1, 3), 4);
  EXPECT_EQ(st().sort_key_len, 8);  // the whole field counts
}

// F1 in the key part goes back to the sort option, F3 leaves ZELASK; the
// keys are finished either way (a start taken alone cuts the length).
TEST_F(ReportSettings, FunctionKeysInTheKeyPart) {
  const struct {
    const char* keys;
    const char* program;  // where ZELASK ends
    int start, length;
  } cases[] = {
      {"S2{ENTER}N{F1}B{F3}", "ZELHUB", 1, 8},
      {"S2{ENTER}N5{ENTER}{F1}B{F3}", "ZELHUB", 5, 4},
      {"S2{ENTER}N3{ENTER}{F3}", "ZELHUB", 3, 6},
      {"S2{ENTER}N{ENTER}{F2}{F3}", "ZELHUB", 1, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    st().sort_spec(1, 1) = 0;
    run(0, 2, c.keys);
    EXPECT_EQ(landed.program, c.program);
    EXPECT_EQ(landed.state_code, 103);
    EXPECT_EQ(st().sort_spec(1, 1), 2);
    EXPECT_EQ(st().sort_spec(1, 2), c.start);
    EXPECT_EQ(st().sort_spec(1, 3), c.length);
    EXPECT_EQ(st().sort_key_len, 8);
  }
}

// Cancelling (X, or F1) removes every key, and the breaks with them.
TEST_F(ReportSettings, CancelAndF1RemoveTheKeys) {
  for (const char* keys : {"S1{ENTER}K2{ENTER}CB", "S1{ENTER}K2{ENTER}{F1}B"}) {
    SCOPED_TRACE(keys);
    report(keys);
    EXPECT_EQ(st().sort_spec(1, 1), 0);
    EXPECT_EQ(st().sort_spec(2, 1), 0);
    EXPECT_EQ(st().sort_key_len, 0);
    EXPECT_EQ(st().break_count, 0);
  }
}

// Keys longer than an index block cancel the whole sort order.
TEST_F(ReportSettings, TooLongAKeyCancelsTheSort) {
  st().block_words = 12;
  report("S1{ENTER}2{ENTER}B{SNAP}x{SNAP}B");
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(row(snaps[0], 22).substr(1, 43), "99-LENGTH EXCEEDS 12  BY 6 ,SORT CANCELLED ");
  EXPECT_TRUE(has(snaps[0], ", PRESS ANY KEY TO PROCEED"));
  EXPECT_EQ(row(snaps[1], kStatusRow).substr(34, 13), " SORT OPTION ");  // the sort option again
  EXPECT_EQ(st().sort_spec(1, 1), 0);
  EXPECT_EQ(st().sort_key_len, 0);
}

// Leaving from the sort option finishes the keys first: F3 ends the
// report, F2 starts it again; in entry mode F3 goes to ZELHUB.
TEST_F(ReportSettings, LeavingFromTheSortOption) {
  run(0, 2, "S1{ENTER}{F3}");
  EXPECT_EQ(landed.program, "ZELHUB");
  EXPECT_EQ(landed.state_code, 103);
  EXPECT_EQ(landed.ask_state, 0);
  EXPECT_EQ(st().sort_key_len, 10);
  run(0, 0, "S2{ENTER}{F3}");
  EXPECT_EQ(landed.program, "ZELHUB");
  EXPECT_EQ(landed.state_code, 105);
  EXPECT_EQ(st().sort_key_len, 18);
  run(0, 0, "SB{SNAP}X");  // back to the options menu of entry mode
  EXPECT_TRUE(has(snaps.back(), "X-CLOSE"));
  EXPECT_EQ(landed.program, "ZELENTRY");
}

// Wrong answers in the three dialogs: each gets its numbered message (or
// is asked again) and the settings stay as they were.
TEST_F(ReportSettings, WrongAnswers) {
  constexpr const char* kStart = "ENTER FIELD_STARTING_POSITION =>";
  const struct {
    const char* what;
    const char* keys;
    const char* message;  // nullptr: asked again without a message
    const char* again = "FIELD_NUMBER";  // what is asked next: a menu of the dialog
  } cases[] = {
      {"sort: no such field", "S99", "39-99 IS INCORRECT"},
      {"sort: a hidden field", "S4{ENTER}", "39-4 IS INCORRECT"},
      {"sort: a label", "S3{ENTER}", "39-3 IS INCORRECT"},
      {"sort: field 0", "S0{ENTER}", "39-0 IS INCORRECT"},
      {"sort: not a code", "Sz", "39-Z IS INCORRECT"},
      {"sort: an item before a field", "SD", "39-FIELD NUMBER WAS NOT SPECIFIED"},
      {"sort: a part before a field", "SN", "39-FIELD NUMBER WAS NOT SPECIFIED"},
      {"sort: start 0", "S1{ENTER}N0{ENTER}", "39-0 IS INCORRECT", kStart},
      {"sort: start beyond the field", "S2{ENTER}N9{ENTER}", "39-9 IS INCORRECT", kStart},
      {"sort: start in letters", "S2{ENTER}Nab", "39-AB IS INCORRECT", kStart},
      {"sort: length 0", "S2{ENTER}N{ENTER}0{ENTER}", "41-FIELD LENGTH CANNOT EXCEED 8 ", kStart},
      {"sort: length in letters", "S2{ENTER}N{ENTER}q{ENTER}", "41-FIELD LENGTH CANNOT EXCEED 8 ", kStart},
      {"sort: an empty answer", "S{ENTER}", nullptr},
      {"sort: F5", "S{F5}", nullptr},
      {"layout: no such field", "L77", "39-77 IS INCORRECT"},
      {"layout: a hidden field", "L4{ENTER}", "39-4 IS INCORRECT"},
      {"layout: an item before a field", "LC", "39-FIELD NUMBER WAS NOT SPECIFIED"},
      {"layout: not a code", "Lq", "39-Q IS INCORRECT"},
      {"layout: blanks only", "L{ENTER}", nullptr},
      {"totals: a field without totals", "T2{ENTER}", "39-2 IS INCORRECT"},
      {"totals: a hidden field", "T4{ENTER}", "39-4 IS INCORRECT"},
      {"totals: an item before a field", "TS", "39-FIELD NUMBER WAS NOT SPECIFIED"},
      {"totals: F6", "T{F6}", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    snaps.clear();
    for (int k = 1; k <= 3; ++k) st().sort_spec(k, 1) = 0;
    st().break_count = 0;
    st().field_attr(17, 5) = 2;
    // F3 leaves the sort option and ZELASK; from the layout and the totals
    // it comes back to the options menu, where the second F3 leaves.
    run(0, 2, std::string(c.keys) + "{SNAP}" + (c.message != nullptr ? "x" : "") + "{SNAP}{F3}{F3}");
    ASSERT_EQ(snaps.size(), 2u);
    if (c.message != nullptr) {
      EXPECT_TRUE(has(snaps[0], std::string(c.message) + ", PRESS ANY KEY TO PROCEED")) << snaps[0].as_text();
    } else {
      EXPECT_FALSE(has(snaps[0], "PRESS ANY KEY")) << snaps[0].as_text();
    }
    EXPECT_TRUE(has(snaps[1], c.again)) << snaps[1].as_text();
    EXPECT_EQ(landed.program, "ZELHUB");
    EXPECT_EQ(st().break_count, 0);
    EXPECT_EQ(st().field_attr(17, 5), 2);
    for (int f = 1; f <= 5; ++f) EXPECT_EQ(st().field_width(f), st().field_attr(3, f)) << f;
  }
}

// The layout of field 5: print length, decimal point and column heading,
// then the report heading. The field typed becomes selected.
TEST_F(ReportSettings, LayoutOfAColumnAndTheReportHeading) {
  st().field_mask(5) = "&D";  // three decimals
  report("L{SNAP}5{ENTER}{SNAP}N{SNAP}12F{RIGHT}{RIGHT}{RIGHT}{RIGHT}.{ENTER}C{SNAP}AMOUNT{ENTER}"
         "H{SNAP}ORDERS BY CITY{ENTER}B");
  ASSERT_EQ(snaps.size(), 5u);
  EXPECT_EQ(row(snaps[0], kStatusRow).substr(32, 8), " LAYOUT ");
  EXPECT_TRUE(has(snaps[0], "N-LENGTH"));
  EXPECT_EQ(row(snaps[1], kStatusRow).substr(1, 12), " 5 IS ACTIVE");
  EXPECT_EQ(snaps[1].at(7, 4).colour, (Colour{9, 0}));
  // The code of the item at the answer and the layout line under the menu.
  EXPECT_EQ(row(snaps[2], 22).substr(12, 1), "N");
  EXPECT_EQ(snaps[2].at(22, 13).colour, (Colour{7, 1}));
  EXPECT_EQ(row(snaps[2], 24).substr(1, 78),
            "LENGTH:7_, DECIMAL POINT:DDD.DDD         , COLUMN HEADER:TOTAL_______________ ");
  EXPECT_EQ(row(snaps[3], 24).substr(1, 41), "LENGTH:12, DECIMAL POINT:DDDD.DD         ");
  EXPECT_TRUE(has(snaps[4], "ENTER HEADING:_____"));

  EXPECT_EQ(st().field_width(5), 12);
  EXPECT_EQ(st().field_mask(5), "%D");  // two decimals now
  EXPECT_EQ(st().field_heading(5), "AMOUNT");
  const std::string heading = st().field_stmt(st().max_fields + 1);
  EXPECT_EQ(heading.substr(0, 15), "ORDERS BY CITY_");
  EXPECT_EQ(heading.size(), 78u - 16u + 1u);  // to the last column of the window
  EXPECT_EQ(st().field_selected(5), 1);
  EXPECT_EQ(st().fields_selected, 1);
}

// The print length: 0 or letters keep it, more than the screen is asked
// again; a field without decimals has no point to set; a heading of
// blanks is none.
TEST_F(ReportSettings, LayoutValuesKeptOrAskedAgain) {
  st().field_heading(2) = "CITY";
  report("L2{ENTER}N00N{SNAP}99{SNAP}{F1}Nx{ENTER}F{SNAP}C{DEL}{DEL}{DEL}{DEL}{ENTER}H      {ENTER}B");
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_TRUE(has(snaps[0], "LENGTH:8_,  FIELD FORMAT:________"));
  EXPECT_TRUE(has(snaps[1], "LENGTH:8_,  FIELD FORMAT:"));  // 99 is asked again
  EXPECT_EQ(st().field_width(2), 8);
  EXPECT_EQ(st().field_mask(2), "");
  EXPECT_EQ(st().field_heading(2), "");
  EXPECT_EQ(st().field_stmt(st().max_fields + 1), "_");
}

// A data extract writes at most 1580 characters a record.
TEST_F(ReportSettings, DataExtractRecordLength) {
  st().field_attr(17, st().max_fields + 1) = 1;
  run(0, 2, "L1{ENTER}N9992{ENTER}N582B{SNAP}x{SNAP}2{ENTER}N581B{SNAP}{F3}");
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_TRUE(has(snaps[0], "40-RECORD LENGTH EXCEEDS 1580 COLUMNS BY 1 , PRESS ANY KEY TO PROCEED"));
  EXPECT_EQ(row(snaps[1], kStatusRow).substr(32, 8), " LAYOUT ");  // the layout menu again
  EXPECT_EQ(st().field_width(1), 999);
  EXPECT_EQ(st().field_width(2), 581);
  EXPECT_EQ(landed.program, "ZELPACK");
}

// Totals: sum and recompute swap, average adds 4, and message 131 where
// only an average can be set. The list marks the fields by the codes.
TEST_F(ReportSettings, TotalsAndTheirList) {
  st().field_attr(17, 2) = 4;  // a numeric field, summed
  st().field_attr(17, 1) = 11;  // a date: no totals
  report("T{SNAP}5{ENTER}S{SNAP}A2{ENTER}A{SNAP}S{SNAP}x1{ENTER}{SNAP}xL{SNAP}xB");
  ASSERT_EQ(snaps.size(), 6u);
  EXPECT_EQ(row(snaps[0], kStatusRow).substr(32, 8), " TOTALS ");
  EXPECT_EQ(row(snaps[1], kStatusRow).substr(15, 3), "(S)");
  EXPECT_EQ(row(snaps[2], kStatusRow).substr(1, 12), " 2 IS ACTIVE");
  EXPECT_TRUE(has(snaps[3], "131-ONLY AVERAGE CAN BE SPECIFIED FOR THIS FIELD, PRESS ANY KEY TO PROCEED"));
  EXPECT_TRUE(has(snaps[4], "39-1 IS INCORRECT"));
  EXPECT_EQ(row(snaps[5], 22).substr(1, 22), "FIELDS: A-2    A-S-5  ");
  EXPECT_EQ(snaps[5].at(22, 10).colour, (Colour{15, 0}));
  EXPECT_EQ(st().field_attr(17, 5), 5);
  EXPECT_EQ(st().field_attr(17, 2), 8);
}

TEST_F(ReportSettings, TotalsListShowsTheStatementWithAltS) {
  report("T5{ENTER}L{SNAP}{ALT-S}{SNAP}xB");
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(row(snaps[0], 25).substr(1, 52), "PRESS  ALT  Key  and  S  Key, TO DISPLAY EDIT SPECS.");
  EXPECT_EQ(row(snaps[0], 22).substr(1, 14), "FIELDS: C-5   ");
  EXPECT_EQ(snaps[0].at(22, 10).colour, (Colour{0, 7}));  // recomputed: reverse video
  EXPECT_EQ(row(snaps[1], 24).substr(1, 13), " COMPUTE #4*2");
  EXPECT_EQ(st().field_attr(17, 5), 2);
}

}  // namespace
}  // namespace zel
