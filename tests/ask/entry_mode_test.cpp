// ZELASK called from data entry: the options menu of entry mode, the
// selection of fields by number and the hand-overs back.

#include <array>

#include "ask_fixture.h"

namespace zel {
namespace {

constexpr int kStatusRow = 21;

bool blank(const Screen& s) { return s.as_text().find_first_not_of("\n ") == std::string::npos; }

TEST_F(AskSession, StartedWithoutATaskHandsOverToDataEntryAtOnce) {
  const Landing& l = run(-1, 0, "");
  EXPECT_EQ(l.program, "ZELENTRY");
  EXPECT_EQ(l.state_code, 107);
  EXPECT_TRUE(blank(l.screen));
}

TEST_F(AskSession, EntryModeShowsFieldNumbersInputAreasAndTheStatusLine) {
  state().field_stmt(4) = "ASSIGN 5";
  run(0, 0, "{SNAP}2{ENTER}{SNAP}X");
  ASSERT_EQ(snaps.size(), 2u);
  const Screen& s = snaps[0];
  // Numbers two columns before the labels; the field of the master screen
  // has none, the label without a value has one but no input area.
  EXPECT_EQ(row(s, 3).substr(2, 2), " 1");
  EXPECT_EQ(row(s, 3).substr(9, 10), "__________");
  EXPECT_EQ(row(s, 4).substr(2, 2), " 2");
  EXPECT_EQ(row(s, 5).substr(2, 2), " 3");
  EXPECT_EQ(row(s, 5).substr(11, 1), " ");
  EXPECT_EQ(row(s, 6).substr(2, 2), "  ");
  EXPECT_EQ(row(s, 7).substr(2, 2), " 5");
  EXPECT_EQ(row(s, kStatusRow).substr(31, 17), " UPDATE & BROWSE ");
  EXPECT_EQ(row(s, kStatusRow).substr(62, 17), std::string(17, '\xC4'));
  EXPECT_NE(row(s, 22).find("FIELD_NUMBER"), std::string::npos);
  EXPECT_NE(row(s, 22).find("S-SORT"), std::string::npos);

  // Field 2 selected: its number turns light blue and the status line says so.
  const Screen& t = snaps[1];
  EXPECT_EQ(t.at(4, 4).colour, (Colour{9, 0}));
  EXPECT_EQ(t.at(3, 4).colour, (Colour{15, 0}));
  EXPECT_EQ(row(t, kStatusRow).substr(62, 17), " FIELDS SELECTED ");

  EXPECT_EQ(landed.program, "ZELENTRY");
  EXPECT_EQ(landed.state_code, 107);
}

// Closing the field selection of entry mode: the fields chosen stay, an
// unselected field with a statement is marked 2 unless it is hidden, and
// without any choice every usable field is taken.
TEST_F(AskSession, ClosingTheEntrySelection) {
  const struct {
    const char* keys;
    std::array<int, 5> selected;
    int fields_selected;
  } cases[] = {
      {"2{ENTER}X", {0, 1, 0, 0, 2}, 1},
      // A hidden field, a number beyond the view and a label are no fields
      // to select.
      {"4{ENTER}9{ENTER}3{ENTER}0{ENTER}X", {1, 1, 0, 0, 1}, 0},
      // Item 13 takes every selection back.
      {"1{ENTER}2{ENTER}CX", {1, 1, 0, 0, 1}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    state().fields_selected = 0;
    for (int f = 1; f <= 5; ++f) state().field_selected(f) = 0;
    state().field_stmt(4) = "ASSIGN 5";
    run(0, 0, c.keys);
    EXPECT_EQ(landed.program, "ZELENTRY");
    for (int f = 1; f <= 5; ++f) EXPECT_EQ(state().field_selected(f), c.selected[static_cast<std::size_t>(f - 1)]) << f;
    EXPECT_EQ(state().fields_selected, c.fields_selected);
  }
}

TEST_F(AskSession, EntryModeHandOvers) {
  const struct {
    const char* keys;
    const char* program;
    int state_code;
    int return_code;
  } cases[] = {
      {"{F3}", "ZELHUB", 105, 7},
      {"{F2}", "ZELENTRY", 107, 0},
      {"F", "ZELORDER", 109, 0},  // the file browser
      {"{F1}X", "ZELENTRY", 107, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    run(0, 0, c.keys);
    EXPECT_EQ(landed.program, c.program);
    EXPECT_EQ(landed.state_code, c.state_code);
    EXPECT_EQ(landed.return_code, c.return_code);
    EXPECT_TRUE(keys_used_up());
  }
}

TEST_F(AskSession, PrinterNumberPrompt) {
  state().printer_no = 1;
  // 5 is no printer: the prompt comes again; then 2; then Enter keeps it.
  run(0, 0, "P{SNAP}5{SNAP}2P{SNAP}{ENTER}X");
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_EQ(row(snaps[0], 22).substr(1, 26), "ENTER PRINTER ID.(1-3) =>1");
  // The options menu ran over the title bar; the answer repainted it.
  EXPECT_EQ(row(snaps[0], 25).substr(1, 78), std::string(78, ' '));
  EXPECT_EQ(snaps[0].at(25, 40).colour, (Colour{0, 7}));
  EXPECT_EQ(row(snaps[1], 22).substr(1, 26), "ENTER PRINTER ID.(1-3) =>1");
  EXPECT_EQ(row(snaps[2], 22).substr(1, 26), "ENTER PRINTER ID.(1-3) =>2");
  EXPECT_EQ(state().printer_no, 2);
  EXPECT_EQ(landed.program, "ZELENTRY");
}

// The status line names the query, the mode or the sort, and the selection.
TEST_F(AskSession, StatusLine) {
  const struct {
    int return_code;
    int out_kind;
    const char* access;
    int sort_key_len;
    const char* mode;
  } cases[] = {
      {0, 0, "UP", 0, " UPDATE & BROWSE "}, {0, 0, "BR", 0, "   BROWSE ONLY   "},
      {2, 0, "AL", 0, "  AD_HOC REPORT  "}, {2, 5, "AL", 0, "   MOVE/COPY    "},
      {2, 3, "AL", 0, "  DATA EXTRACT   "}, {7, 0, "AL", 0, "  MULTI UPDATE    "},
      {2, 0, "AL", 4, "   SORT IS ACTIVE   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    snaps.clear();
    state().access_mode = c.access;
    state().sort_key_len = static_cast<std::int16_t>(c.sort_key_len);
    state().field_attr(17, state().max_fields + 1) = static_cast<std::int16_t>(c.out_kind);
    state().query = c.return_code == 2 ? "#1=A" : "";
    state().multi_flag = 0;
    run(0, c.return_code, "{SNAP}{F3}");
    ASSERT_EQ(snaps.size(), 1u);
    const std::string line = row(snaps[0], kStatusRow);
    EXPECT_EQ(line.substr(31, std::string(c.mode).size()), c.mode);
    EXPECT_EQ(line.substr(1, 28), c.return_code == 2 ? " QUERY IS ACTIVE" + std::string(12, ' ') : std::string(28, '\xC4'));
    EXPECT_EQ(snaps[0].at(kStatusRow, 33).colour, (Colour{0, 7}));
  }
}

// F4 shows help and draws the view screen again; without help it is ignored.
TEST_F(AskSession, HelpKeyRedrawsTheViewScreen) {
  for (int available : {0, 1}) {
    SCOPED_TRACE(available);
    snaps.clear();
    state().help_available = static_cast<std::int16_t>(available);
    screen().put(10, 30, "MARK", Colour{});
    run(0, 0, "{F4}{SNAP}X");
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(row(snaps[0], 10).substr(29, 4) == "MARK", available == 0);
    // Entry mode draws over the screen data entry left; help redraws it.
    EXPECT_EQ(row(snaps[0], 3).substr(2, 7), available == 1 ? " 1NAME:" : " 1     ");
    EXPECT_NE(row(snaps[0], 22).find("FIELD_NUMBER"), std::string::npos);
  }
}

}  // namespace
}  // namespace zel
